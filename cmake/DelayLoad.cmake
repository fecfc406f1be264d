# DLLs loaded at the first call of one of their functions, not when the
# process starts. Under Wine every imported DLL costs start-up time (comctl32,
# comdlg32, winspool and shell32 together about 40 ms), and most runs of the
# program never print, never open a common dialog and never ask the shell.
#
# For each DLL a delay-import library is made from the toolchain's own import
# library at configure time: every function it names, imported by name. A
# target named after the DLL (comctl32, ...) then stands for that library, so
# the folders' DEPENDS lists stay as they are.
#
# The linker drops an import member's jump stub when nothing calls the stub
# itself; code compiled against the Windows headers calls through the
# import's address slot instead, and a delay-import slot starts out pointing
# at that stub. An object that refers to every stub keeps them all, and goes
# on the link line of everything that uses the DLL.
function(lorvane_delay_load)
  set(_dir ${CMAKE_BINARY_DIR}/delayload)
  file(MAKE_DIRECTORY ${_dir})
  foreach(_name IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=lib${_name}.a
                    OUTPUT_VARIABLE _implib OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_implib}" OR NOT EXISTS "${_implib}")
      message(FATAL_ERROR "No import library for ${_name}")
    endif()
    set(_lib ${_dir}/libdelay_${_name}.a)
    set(_keep ${_dir}/keep_${_name}.o)
    if(NOT EXISTS ${_keep} OR ${_implib} IS_NEWER_THAN ${_keep} OR ${CMAKE_CURRENT_FUNCTION_LIST_FILE} IS_NEWER_THAN ${_keep})
      execute_process(COMMAND ${CMAKE_DLLTOOL} --identify ${_implib}
                      OUTPUT_VARIABLE _dll OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
      if(_rc OR NOT _dll)
        message(FATAL_ERROR "Cannot tell which DLL ${_implib} imports from")
      endif()
      execute_process(COMMAND ${CMAKE_NM} ${_implib} OUTPUT_VARIABLE _symbols ERROR_QUIET)
      # A function's stub (T name) and its address slot (I __imp_name).
      string(REGEX MATCHALL "[ \t]I __imp_[^\r\n]+" _slots "${_symbols}")
      set(_def "LIBRARY \"${_dll}\"\nEXPORTS\n")
      set(_refs "")
      set(_list "")
      set(_n 0)
      foreach(_slot IN LISTS _slots)
        string(REGEX REPLACE "^[ \t]I __imp_" "" _stub "${_slot}")
        string(FIND "${_symbols}" " T ${_stub}\n" _at)
        if(_at EQUAL -1)
          continue() # data, not a function
        endif()
        set(_export ${_stub})
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
          string(SUBSTRING "${_stub}" 1 -1 _export) # the C name's underscore
        endif()
        string(APPEND _def "${_export}\n")
        string(APPEND _refs "extern char s${_n}[] __asm__(\"${_stub}\");\n")
        string(APPEND _list "s${_n},")
        math(EXPR _n "${_n} + 1")
      endforeach()
      file(WRITE ${_dir}/${_name}.def "${_def}")
      file(WRITE ${_dir}/keep_${_name}.c
           "${_refs}void* const lorvane_delay_stubs_${_name}[] = {${_list}0};\n")
      execute_process(COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${_dir}/${_name}.def --dllname ${_dll}
                              --output-delaylib ${_lib}
                      RESULT_VARIABLE _rc)
      if(NOT _rc)
        execute_process(COMMAND ${CMAKE_C_COMPILER} -c ${_dir}/keep_${_name}.c -o ${_keep} RESULT_VARIABLE _rc)
      endif()
      if(_rc)
        file(REMOVE ${_lib} ${_keep})
        message(FATAL_ERROR "Could not make the delay-import library of ${_name}")
      endif()
    endif()
    add_library(${_name} STATIC IMPORTED GLOBAL)
    set_target_properties(${_name} PROPERTIES IMPORTED_LOCATION ${_lib} INTERFACE_LINK_OPTIONS ${_keep})
  endforeach()
endfunction()
