# The Debian package of the suite (scripts/package runs cpack -G DEB).
set(CPACK_PACKAGE_NAME vantu)
set(CPACK_PACKAGE_VENDOR "The Vantu developers")
set(CPACK_PACKAGE_CONTACT "The Vantu developers <vantu@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor, tray agenda and text-to-PDF converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Three desktop programs shipped together: Vantu Quillo (quillo), a\n\
multi-document editor for plain and rich text; Vantu Ormi (ormi), an agenda\n\
of timed reminders with a contacts book in the notification area; and Vantu\n\
PDF Converter (vantu-pdf-converter), which turns text files into PDF\n\
documents from a window or the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantu.example.org/")
# Library dependencies come from dpkg-shlibdeps. Qt loads its platform plugins
# (the X11 and Wayland windowing) at run time, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
