# The JPEG library (libjpeg-turbo's libjpeg 6.2 interface), which
# scripts/setup.sh cross-builds from Debian's source package into the build
# tree. Linked statically, so that its stdio source reads the FILE of the
# same C run time as the code that opens the file.
set(VRS_JPEG_DIR ${CMAKE_BINARY_DIR}/jpeg)
if(NOT EXISTS ${VRS_JPEG_DIR}/lib/libjpeg.a)
    message(FATAL_ERROR "The JPEG library is missing from ${VRS_JPEG_DIR}: run scripts/setup.sh "
                        "(VRS_BUILD_DIR=${CMAKE_BINARY_DIR} for this build tree)")
endif()
add_library(jpeg STATIC IMPORTED)
set_target_properties(jpeg PROPERTIES IMPORTED_LOCATION ${VRS_JPEG_DIR}/lib/libjpeg.a
                                      INTERFACE_INCLUDE_DIRECTORIES ${VRS_JPEG_DIR}/include)
