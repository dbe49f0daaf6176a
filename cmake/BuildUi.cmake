# cmake -DUI_DIR=DIR -DNPM=PATH -DSTAMP=FILE -P BuildUi.cmake
# Builds the web UI into UI_DIR/dist (npm run build) and touches STAMP; stops the build with a clear
# message when it cannot, so the executable never embeds a missing or stale UI.
if(NOT EXISTS "${UI_DIR}/node_modules")
  message(FATAL_ERROR "ui/node_modules is missing: run scripts/bootstrap (it runs npm ci in ui/) before building")
endif()
execute_process(COMMAND "${NPM}" run --silent build WORKING_DIRECTORY "${UI_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the web UI did not build (npm run build in ui/ answered ${rc}); see its messages above")
endif()
if(NOT EXISTS "${UI_DIR}/dist/index.html")
  message(FATAL_ERROR "the web UI build left no ui/dist/index.html")
endif()
file(TOUCH "${STAMP}")
