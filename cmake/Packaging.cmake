# The Debian package telm-workbook, made from the install rules by CPack
# (scripts/package.sh). dpkg-shlibdeps finds the Debian packages of the
# libraries it links (libxml2, libxlsxwriter, the C++ runtime).
set(TELM_PACKAGE_MAINTAINER "Telm workbook developers <telm-workbook@example.com>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telm-workbook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Excel workbooks for the objects of a process-simulation case")
# Lines of the long description as Debian shows them.
set(CPACK_PACKAGE_DESCRIPTION [=[
Process-simulation engineers lay out workbooks in XML templates: worksheets,
tables, labels, and which simulation variables go in which cells.
telm-workbook reads a case file (JSON) and runs the templates for its objects
through the workbook generator plug-in, which binds every data cell to its
variable; the Excel front end then writes the workbook, with units, editable
inputs and drop-down lists.

The package holds the program, the plug-in with its host library and the
front end, a gas-plant example with commented templates (telm-workbook demo),
the documentation, a man page and bash completion.]=])
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TELM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
