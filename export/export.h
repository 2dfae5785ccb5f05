// export.h: output beyond the three files, as the dialog and tobaxil-batch
// ask for it: Unicode BDF files, PCF, OTB, and installing them for the user.
// Plain types only, so that the program includes it beside win16.h.
#pragma once
#include <stddef.h>

// What to make from the files of a run (EXPORT_JOB::fuWhat).
#define EXPORT_UNICODE 0x0001  // NAME.uHH.bdf and NAME.wHH.bdf (ISO 10646-1)
#define EXPORT_PCF 0x0002      // FILE.pcf.gz of every BDF file of the run
#define EXPORT_OTB 0x0004      // NAME.uHH.otb and NAME.wHH.otb (implies Unicode)
#define EXPORT_INSTALL 0x0008  // all of them, installed for the user

// The run hands each file's text on as it writes it: the export makes its
// files of these, never of the files read back by name. A run begins
// (what the last one kept is dropped); iFile (0 alphabet, 1 hankaku, 2
// zenkaku) gets bytes as written to its stream; it is complete and renamed
// to the native path pszNative; it was dropped (stopped, failed).
void ExportRunBegin(void);
// Whether runs from now on keep their files' texts (bRunFiles) and the
// Unicode files their export writes (bUnicodeFiles) for what reads them
// after the run (1, 1, the default): 0 where nothing will, so that a run
// holds none of them.
void ExportRunKeepTexts(int bRunFiles, int bUnicodeFiles);
void ExportRunFileWrite(int iFile, const char* pch, size_t cb);
void ExportRunFileDone(int iFile, const char* pszNative);
void ExportRunFileDrop(int iFile);
// Beyond its three files, a run renders through the same realised font
// the characters the Unicode files would otherwise lack. It tells the
// export which code points the font maps (nRanges ascending ranges, a
// first and a last each: ExportRunCodePoints), asks what one code point
// needs (ExportCodePointNeeds, with the code pages of its three files as
// EXPORT_JOB has them), and hands the glyph records (STARTCHAR to ENDCHAR,
// ENCODING the code point, one cell or two wide) to ExportRunFileWrite as
// file EXPORT_RUN_NARROW or EXPORT_RUN_WIDE. They serve only a job whose
// files are all the run's own.
#define EXPORT_RUN_NARROW 3
#define EXPORT_RUN_WIDE 4
#define EXPORT_NEEDS_NARROW 0x1  // the normal file has no glyph of it from the three files
#define EXPORT_NEEDS_WIDE 0x2    // the wide file has none
#define EXPORT_NEEDS_UNCUT 0x4   // the normal file takes the alphabet's: a narrow rendering replaces one that is cut
#define EXPORT_HELD_NARROW 0x8   // the normal file holds a glyph of it (from the files or rendered)
#define EXPORT_HELD_WIDE 0x10    // the wide file holds one
void ExportRunCodePoints(const unsigned long* pRanges, int nRanges);
unsigned int ExportCodePointNeeds(unsigned long uCodePoint, const int anCodePage[3]);
// A glyph of the Unicode files whose ink reaches outside its cell (and is
// lost there), as the run finds them; the report of the last run's: their
// count, and in pszReport (when there are any) a line naming them.
void ExportRunInkLost(unsigned long uCodePoint);
int ExportInkLostReport(char* pszReport, int cbReport);
// The realised font of file iFile, as its header is written: the rows of
// its cell above the baseline, and the font's sfnt 'name' and 'OS/2'
// tables (null, 0 for a table it lacks), of which the Unicode files take
// their baseline, family, foundry and notice.
void ExportRunFileFont(int iFile, int nAscent, const void* pName, size_t cbName, const void* pOs2, size_t cbOs2);
// 1 when the last run completed file iFile as pszNative.
int ExportRunFileKept(int iFile, const char* pszNative);
// 0 when pszNative is a regular file that can be read (nothing is opened,
// so a FIFO is never waited on); else the errno that says why not: ENOENT
// for none, EINVAL for an entry that is no regular file.
int ExportFileProblem(const char* pszNative);

struct EXPORT_JOB {
    const char* apszBdf[3];  // native paths of the alphabet, hankaku and zenkaku files; null: not written
    int anCodePage[3];       // code page of each file's codes (1252, 932, 437); 0: none
    int bBackSlash;          // U+005C is the run's made back-slash
    int bBackQuote;          // U+0060 is the run's made back-quote
    unsigned int fuWhat;
    const char* pszName;  // the run's base name, under which EXPORT_INSTALL installs
    int bReadByName;      // a file the last run did not complete is read by name (else refused)
};

// Makes what fuWhat asks for, in the folder of the run's files, of the
// texts the last run kept (ExportRunFile*); with bReadByName, a file it
// did not keep is read once by name, checked, and used as read. 1 with a
// report of what was made (and, after an install, the xset command) in
// pszReport; 0 with the reason there. A missing tool is named with its
// Debian package; the BDF files written before stay.
int ExportFonts(const EXPORT_JOB* pJob, char* pszReport, int cbReport);

// The same in two halves, so that the caller may go on while the tools
// work: ExportBegin writes the Unicode files and starts the tools (it keeps
// nothing of pJob but copies); ExportEnd waits for them, installs, and
// reports as ExportFonts does. At most one export is under way; ExportEnd
// without a begun export reports nothing and returns 1.
void ExportBegin(const EXPORT_JOB* pJob);
int ExportEnd(char* pszReport, int cbReport);

// A series of runs of one name, a size each (tobaxil-batch --cells): from
// ExportSeriesBegin to ExportEnd, each ExportBegin adds its run's files to
// the export instead of ending the one before. ExportEnd makes the OTB
// files, a normal and a wide one for each group of sizes that can share
// one (strike_groups.h), and installs what all the runs made, at once.
// ExportSeriesStop: a run failed; ExportEnd waits for what was begun and
// makes and installs nothing more.
void ExportSeriesBegin(void);
void ExportSeriesStop(void);

// Removes the installed fonts of pszName (and nothing else). 1 with a
// report, 0 with the reason (nothing of that name installed).
int UninstallFonts(const char* pszName, char* pszReport, int cbReport);
