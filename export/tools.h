// tools.h: the field's tools, run as programs: bdftopcf and gzip for PCF,
// fonttosfnt for OpenType bitmap fonts (OTB), mkfontdir and fc-cache for an
// installed font directory. A tool that is not on PATH gives a message that
// names the Debian package holding it.
#pragma once
#include <string>
#include <vector>

namespace fontexport {

// Runs argv[0] (looked up in PATH) with stdin and stdout redirected from
// and to the named files ("" keeps them; stderr stays). True when it exits
// with status 0; otherwise false with a message in sError: for a tool not
// found, "bdftopcf was not found: install the Debian package xfonts-utils".
bool RunTool(const std::vector<std::string>& aArgv, const std::string& sStdin, const std::string& sStdout,
             std::string& sError);

// The Debian package that holds a tool ("xfonts-utils" for bdftopcf).
const char* PackageOf(const std::string& sTool);

// Makes PATH.pcf.gz from the BDF file PATH (bdftopcf, then gzip -9n, as
// distributions ship them), through a temporary file renamed when complete.
// The result's path is put in sOut.
bool MakePcf(const std::string& sBdf, std::string& sOut, std::string& sError);

// Makes the OTB of a BDF file (fonttosfnt, bitmap only): NAME.bdf gives
// NAME.otb beside it.
bool MakeOtb(const std::string& sBdf, std::string& sOut, std::string& sError);

}  // namespace fontexport
