# A translated manual page, made from its template at build time:
# cmake -DINPUT=page.1.in -DOUTPUT=page.1 -DPROJECT_VERSION=x.y -P configure_page.cmake
configure_file(${INPUT} ${OUTPUT} @ONLY)
