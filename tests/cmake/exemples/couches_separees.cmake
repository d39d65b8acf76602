# The layers of the tree once the session services have a folder of their own and shell/ is the
# shell proper: read by the include check's own tests.
include("${RACINE}/cmake/Couches.cmake")
list(TRANSFORM VZ_COUCHES REPLACE "^session:.*$" "session: session")
list(TRANSFORM VZ_COUCHES REPLACE "^shell:.*$" "shell: shell")
