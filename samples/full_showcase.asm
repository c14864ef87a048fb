; Source of full_showcase.bin: 32-bit code with every family the full
; instruction set decodes, a few instructions each, for the agreement check
; against objdump. Rebuild with: nasm -f bin -o full_showcase.bin full_showcase.asm
BITS 32

integer:
        push    ebp
        mov     ebp, esp
        movzx   eax, byte [ebp+8]
        movsx   ecx, word [ebp+12]
        movzx   edx, cl
        bsf     eax, ecx
        bsr     edx, [esi+4]
        popcnt  eax, ecx
        lzcnt   ecx, [edi]
        tzcnt   edx, eax
        movbe   eax, [esi]
        movbe   [edi+8], ecx
        crc32   eax, byte [esi]
        crc32   eax, ecx
        cmpxchg [ebx], ecx
        xadd    [ebx+4], eax
        bswap   edx
        bt      eax, 5
        bts     dword [ebx], 3
        andn    eax, ecx, edx
        bextr   eax, ecx, edx
        blsi    eax, ecx
        blsr    edx, [esi]
        shrx    eax, ecx, edx
        sarx    eax, [esi], ecx
        pdep    eax, ecx, edx
        rorx    eax, ecx, 7
        mulx    eax, ecx, edx
        adcx    eax, ecx
        adox    edx, [esi]
        call    integer
        jmp     prefixes
        jnz     integer

prefixes:
        mov     ax, bx
        mov     ax, 0x1234
        add     word [ebx], 0x5678
        cmp     word [esi+0x38], -1
        push    word 0x10
        mov     eax, [fs:0x30]
        mov     ecx, [gs:esi+8]
        mov     eax, [cs:eax]
        a16 mov eax, [bx+si+8]
        lock cmpxchg [ebx], ecx
        lock inc dword [eax]
        lock xadd [ecx], edx
        rep movsd
        rep stosb
        rep movsw
        repe cmpsb
        repne scasb
        movsw
        lodsw

x87:
        fld     dword [ebp+8]
        fld     qword [ebp+16]
        fld     tword [ebp+24]
        fisttp  qword [esi]
        fisttp  dword [esi+8]
        fxch    st1
        fcomi   st0, st2
        fucomip st0, st1
        fcmovb  st0, st3
        ffreep  st0
        fnstsw  ax
        fnclex
        faddp   st1, st0

mmx:
        movq    mm0, [ebp+8]
        movq    mm1, mm0
        movq    [edi], mm1
        movd    mm2, eax
        paddq   mm0, mm1
        psrlw   mm0, 4
        pshufw  mm1, mm2, 0x1B
        pmaddwd mm3, [esi]
        emms

sse:
        movaps  xmm0, xmm1
        movups  xmm2, [esi]
        movss   xmm0, [eax]
        movsd   xmm1, [ebx+8]
        addsd   xmm0, xmm1
        mulps   xmm3, [edi+16]
        cvttsd2si eax, xmm0
        cvtsi2sd xmm1, ecx
        movdqa  xmm0, [ebp+8]
        movdqu  [edi], xmm1
        pxor    xmm2, xmm2
        pshufd  xmm0, xmm1, 0x4E
        pshufb  xmm0, xmm1
        palignr xmm0, xmm1, 8
        ptest   xmm0, xmm1
        pminsd  xmm2, [esi]
        pcmpistri xmm0, xmm1, 0x0C
        pcmpeqb xmm0, [eax]
        pmovmskb eax, xmm0
        cmpltps xmm0, xmm1
        lddqu   xmm3, [esi]

aes_sha:
        aesenc  xmm0, xmm1
        aesenclast xmm0, [esi]
        aesdec  xmm2, xmm3
        aeskeygenassist xmm1, xmm2, 0x01
        pclmulqdq xmm0, xmm1, 0x11
        sha1msg1 xmm0, xmm1
        sha256rnds2 xmm1, xmm2
        sha1rnds4 xmm0, xmm1, 2

avx:
        vaddps  ymm0, ymm1, ymm2
        vmovdqu ymm3, [esi]
        vpxor   xmm0, xmm1, xmm2
        vpbroadcastd ymm0, xmm1
        vpermq  ymm0, ymm1, 0x4E
        vpgatherdd xmm0, [eax+xmm1*4], xmm2
        vfmadd213pd xmm0, xmm1, xmm2
        vfmadd231ps ymm0, ymm1, [esi]
        vcvtph2ps xmm0, xmm1
        vcvtps2ph xmm1, ymm0, 0
        vextractf128 xmm1, ymm0, 1
        vzeroupper

avx512:
        vaddps  zmm0, zmm1, zmm2
        vaddps  ymm0{k1}{z}, ymm0, [eax+4]{1to8}
        vaddps  zmm0, zmm0, zmm1, {rn-sae}
        vmovdqa64 zmm0, [eax+64]
        vmovdqu32 zmm1{k2}, [esi]
        vpaddd  zmm0{k1}, zmm1, [ebx]{1to16}
        vbroadcastss zmm0{k1}, [eax]
        kmovw   k1, eax
        kandw   k1, k2, k3
        vpcmpeqd k1, zmm0, zmm1

system:
        cpuid
        rdtsc
        sysenter
        xgetbv
        lfence
        mfence
        pause
        clflush [eax]
        prefetchnta [esi]
        nop     dword [eax+eax+0]
        fxsave  [esi]
        ud2
        pop     ebp
        ret
