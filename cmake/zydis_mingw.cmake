# Zydis for the MinGW build. Debian ships no MinGW build of it, so its decoder
# is compiled here from Debian's own source package of the version
# libzydis-dev has (tools/setup.sh, orbelin_zydis_source, fetches it into
# build-windows/zydis-source/). The decoder needs only Zycore's headers,
# which libzycore-dev installs as plain C headers that detect Windows
# themselves; the cross compiler does not search /usr/include, so a folder of
# ours links to them. The result stands in for the Linux build's Zydis::Zydis.
set(ORBELIN_ZYDIS_SOURCE "${CMAKE_BINARY_DIR}/zydis-source"
    CACHE PATH "The folder holding Debian's zydis_VERSION.orig.tar.gz")
file(GLOB zydisTarball "${ORBELIN_ZYDIS_SOURCE}/zydis_*.orig.tar.gz")
if(NOT zydisTarball)
  message(FATAL_ERROR "No zydis_*.orig.tar.gz in ${ORBELIN_ZYDIS_SOURCE}: fetch it with tools/setup.sh "
                      "(orbelin_zydis_source), or name its folder in ORBELIN_ZYDIS_SOURCE")
endif()
list(GET zydisTarball 0 zydisTarball)

# Extracted files keep the archive's times, so configuring again rebuilds nothing.
set(zydisUnpacked ${CMAKE_BINARY_DIR}/zydis-unpacked)
file(ARCHIVE_EXTRACT INPUT ${zydisTarball} DESTINATION ${zydisUnpacked} PATTERNS "*/src/*" "*/include/*")
file(GLOB zydisRoot LIST_DIRECTORIES true "${zydisUnpacked}/*")

set(zycoreHeaders ${CMAKE_BINARY_DIR}/zycore-include)
file(MAKE_DIRECTORY ${zycoreHeaders})
file(CREATE_LINK /usr/include/Zycore ${zycoreHeaders}/Zycore SYMBOLIC)

enable_language(C)
set(zydisSources)
foreach(source Decoder DecoderData SharedData Utils MetaInfo Mnemonic Register Segment Zydis)
  list(APPEND zydisSources ${zydisRoot}/src/${source}.c)
endforeach()
add_library(zydis_mingw STATIC ${zydisSources})
target_compile_definitions(zydis_mingw PUBLIC ZYDIS_STATIC_BUILD ZYCORE_STATIC_BUILD ZYDIS_DISABLE_FORMATTER
                                              ZYDIS_DISABLE_ENCODER)
target_include_directories(zydis_mingw SYSTEM PUBLIC ${zydisRoot}/include ${zycoreHeaders} PRIVATE ${zydisRoot}/src)
target_compile_options(zydis_mingw PRIVATE -w)
add_library(Zydis::Zydis ALIAS zydis_mingw)
