# Read by cpack before each generator runs the install. The pkg-config files
# of an archive, which may be unpacked anywhere, find their prefix relative to
# their own location; those of a Debian package name the packaging prefix.
if(CPACK_GENERATOR MATCHES "^(TGZ|TXZ|TBZ2|ZIP|7Z)$")
  set(ENV{GUIINT_PC_RELOCATABLE} 1)
else()
  unset(ENV{GUIINT_PC_RELOCATABLE})
endif()
