; Source of showcase.bin, the sample that ./run.sh lists: 32-bit code of the
; kind Dravel knows, so that every row of the listing is a real instruction.
; Rebuild with: nasm -f bin -o showcase.bin showcase.asm
; It stays clear of the 0F opcodes that Dravel lists as "[Reserved]" (movzx,
; movsx, emms, the MMX stores and shifts by an immediate among them) and of
; operand-size prefixes, since Dravel always decodes 32-bit operands.
BITS 32

main:
        push    ebp
        mov     ebp, esp
        sub     esp, 16
        push    esi
        push    edi
        push    dword 64
        push    dword 0x00402000
        push    dword 0x00403000
        call    copy_words
        add     esp, 12
        push    dword 0x00402000
        call    string_length
        pop     ecx
        test    eax, eax
        jz      near .empty
        lea     esi, [ebp-16]
        mov     [esi+eax*4-4], eax
        and     eax, 3
        jmp     [0x00404000+eax*4]
.empty: pop     edi
        pop     esi
        leave
        ret

; blend(a, b): MMX
blend:
        mov     eax, [esp+4]
        mov     edx, [esp+8]
        movq    mm0, [eax]
        movq    mm1, [edx]
        pxor    mm7, mm7
        movq    mm2, mm0
        punpcklbw mm0, mm7
        punpckhbw mm2, mm7
        paddusw mm0, mm1
        psrlw   mm0, mm1
        packuswb mm0, mm2
        pcmpgtb mm1, mm0
        movd    mm3, [eax+8]
        pmaddwd mm3, mm1
        ret

; mean(values, count): x87 memory and register forms
mean:
        mov     edx, [esp+4]
        mov     ecx, [esp+8]
        fldz
.sum:   fadd    dword [edx+ecx*4-4]
        dec     ecx
        jnz     .sum
        fild    dword [esp+8]
        fdivp   st1, st0
        fld1
        fmul    st0, st1
        fsqrt
        fxch    st1
        fcom    st1
        fnstsw  ax
        sahf
        fchs
        fabs
        fstp    dword [esp+4]
        fistp   dword [esp+8]
        ret

; clamp(x, low, high): conditional moves and sets, bit instructions
clamp:
        mov     eax, [esp+4]
        mov     ecx, [esp+8]
        mov     edx, [esp+12]
        cmp     eax, ecx
        cmovl   eax, ecx
        cmp     eax, edx
        cmovg   eax, edx
        setz    cl
        bt      eax, ecx
        bswap   eax
        xadd    edx, eax
        shld    eax, edx, 4
        shrd    edx, eax, cl
        bts     [esi], eax
        cmpxchg8b [esi]
        ret

; cpu_facts: system instructions
cpu_facts:
        pushad
        pushfd
        cli
        xor     eax, eax
        cpuid
        rdtsc
        mov     eax, cr0
        or      eax, 1
        mov     cr0, eax
        mov     ecx, 0x10
        rdmsr
        wbinvd
        push    fs
        pop     gs
        str     eax
        sgdt    [0x00403000]
        in      al, 0x60
        out     0x80, al
        sti
        popfd
        popad
        ret

; copy_words(dest, src, count): a string copy with rep
copy_words:
        push    ebp
        mov     ebp, esp
        push    esi
        push    edi
        mov     edi, [ebp+8]
        mov     esi, [ebp+12]
        mov     ecx, [ebp+16]
        shr     ecx, 2
        cld
        rep movsd
        mov     ecx, [ebp+16]
        and     ecx, 3
        rep movsb
        pop     edi
        pop     esi
        pop     ebp
        ret

; fill_words(dest, value, count): rep stosd
fill_words:
        push    edi
        mov     edi, [esp+8]
        mov     eax, [esp+12]
        mov     ecx, [esp+16]
        rep stosd
        pop     edi
        ret

; same_bytes(a, b, count): repe cmpsb
same_bytes:
        push    esi
        push    edi
        mov     esi, [esp+12]
        mov     edi, [esp+16]
        mov     ecx, [esp+20]
        xor     eax, eax
        repe cmpsb
        setz    al
        pop     edi
        pop     esi
        ret

; string_length(text): repne scasb
string_length:
        push    edi
        mov     edi, [esp+8]
        xor     eax, eax
        or      ecx, -1
        repne scasb
        not     ecx
        dec     ecx
        xchg    eax, ecx
        pop     edi
        ret

; checksum(data, length): enter and leave, lodsb, loop
checksum:
        enter   8, 0
        push    ebx
        push    esi
        mov     esi, [ebp+8]
        mov     ecx, [ebp+12]
        mov     ebx, 1
        xor     edx, edx
        jecxz   .done
.next:  lodsb
        add     bl, al
        adc     bh, 0
        add     edx, ebx
        rol     edx, 5
        xor     edx, 0x9E3779B9
        loop    .next
.done:  mov     eax, edx
        shl     eax, 16
        or      eax, ebx
        pop     esi
        pop     ebx
        leave
        ret     8

; divide(a, b): the F7, D1 and D3 groups, imul and cdq
divide:
        mov     eax, [esp+4]
        mov     ecx, [esp+8]
        test    ecx, ecx
        jz      .zero
        cdq
        idiv    ecx
        imul    eax, eax, 100
        imul    eax, edx
        neg     eax
        sar     eax, 1
        shr     eax, cl
        ret
.zero:  xor     eax, eax
        ret
