# Debian's build flags for every target, as dpkg-buildflags gives them with all hardening on:
# stack protector, fortified C library functions, format checks, read-only relocations
# resolved at start (relro, now).  Off where dpkg-buildflags is missing, in builds for
# Windows, and in sanitizer and fuzzing builds, which bring their own instrumentation.
find_program(TAIYI_DPKG_BUILDFLAGS dpkg-buildflags)
if(TAIYI_DPKG_BUILDFLAGS AND NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND NOT TAIYI_SANITIZE
   AND NOT TAIYI_FUZZ)
  set(debian_flags_default ON)
else()
  set(debian_flags_default OFF)
endif()
option(TAIYI_DEBIAN_BUILD_FLAGS "Compile and link with Debian's hardening build flags"
       ${debian_flags_default})
if(TAIYI_DEBIAN_BUILD_FLAGS)
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${TAIYI_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "CPPFLAGS")
      add_compile_options(${flags})
    elseif(kind STREQUAL "CFLAGS")
      add_compile_options("$<$<COMPILE_LANGUAGE:C>:${flags}>")
    elseif(kind STREQUAL "CXXFLAGS")
      add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flags}>")
    else()
      add_link_options(${flags})
    endif()
  endforeach()
endif()
