# `make package` (cpack in the build folder): a .deb of what `cmake --install` puts down,
# under /usr, named posterly_<version>_<arch>.deb.
# Installing and packing take what is built; `make install` and `make package` build first,
# and the package test in ctest packs the tree the tests ran on without building anything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME posterly)
set(CPACK_PACKAGE_VENDOR "Posterly developers")
set(CPACK_PACKAGE_CONTACT "Posterly developers <posterly@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Draw and design posters in layers")
set(CPACK_PACKAGE_DESCRIPTION
  "A gallery of designs, each a stack of transparent picture layers, drawn with pen, brush, \
eraser, shapes, bucket fill and text, with effects, undo, crash-safe saving, and export as \
PNG, JPEG, PDF or layered OpenRaster.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Libraries the program links come from dpkg-shlibdeps; what it opens at run time
# (the map outlines, fonts) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gmt-dcw, gmt-gshhg-low, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
include(CPack)
