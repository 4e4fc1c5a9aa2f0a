# Each layer of src/ includes only itself and the layers below it. The base
# helpers know nothing else of ours; the core and the platform stand side by
# side on them and know nothing of each other; the platform knows nothing of
# the settings store or the windows built on it. The widgets know Qt alone,
# the genre list at most the base helpers, and so do the audio lengths.
# The dialogs are opened by the main window and know nothing of it; the
# small programs know no window.
# Run as: cmake -DSRC=<src folder> -P include_layers.cmake
set(layers_above_base jobscript platform settings genres icon widgets cmd tagger dialogs mainwindow)
set(layers_above_jobscript platform settings cmd dialogs mainwindow journal)
set(layers_above_platform jobscript settings cmd dialogs mainwindow)
set(layers_above_settings cmd dialogs mainwindow)
set(layers_above_widgets jobscript platform settings genres icon cmd tagger dialogs mainwindow)
set(layers_above_genres jobscript platform settings icon widgets cmd tagger dialogs mainwindow)
set(layers_above_dialogs cmd tagger mainwindow)
set(layers_above_cmd settings genres icon widgets tagger dialogs mainwindow)
set(layers_above_tagger settings icon widgets cmd dialogs mainwindow)
set(layers_above_journal platform settings genres icon widgets cmd tagger dialogs mainwindow audiolength)
set(layers_above_audiolength jobscript platform settings genres icon widgets cmd tagger dialogs mainwindow)

set(violations "")
foreach(layer base jobscript platform settings widgets genres dialogs cmd tagger audiolength journal)
  file(GLOB_RECURSE sources "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      foreach(above IN LISTS layers_above_${layer})
        if(line MATCHES "^#include \"${above}/")
          file(RELATIVE_PATH name "${SRC}" "${source}")
          string(APPEND violations "  ${name}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes reaching up a layer:\n${violations}")
endif()
