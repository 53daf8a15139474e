// Report sections and result export of one run: the input echo, the result
// tables, the report drawings' calls, the result records in the document, the
// reinforcement part, the developer listing of the transfer file, the short
// information and the exports of support values. The driver calls each once
// per run in its fixed order; every one of them runs also without report
// output (the writers then write nothing) and changes only what it names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- input echo
void AUSGANF();
// Table of the moment zero points (when the position asks for it).
void ZELMNULL();
void AUSGFELD();
// Support at the start ("L") or end ("R") of a span: letter (1), width (6),
// type (15), spring (10) and rotational-spring (10) texts.
void WRITEAUF(int32_t span, char side, std::string& letter, std::string& width, std::string& type, std::string& spring,
              std::string& rotation);
void AUSGEISP();
void AUSGQUER();
void AUSGEXPO_DIN();
void AUSGMATE();
void AUSGLOCH();
void AUSGLAST();
void AUSGKOMB();

// ---- result tables
void MBAUSG();
void MFAUSG();
void AUFLAUSG();
void AUFLAUSGTORSION();

// ---- result records
void PLOTAUFLAGER();
void PLOTXSTELLEN();

// ---- end of the run
void BEWEHRUNG(int32_t outputFlag);
void ZZ_WIN();
void KURZINFO();
// The message of the short information as KURZINFO stores it.
std::string kurzinfo_message();
// Quick mode: the short information as a text of its own, the job "TEXT: KURZINFO"
// of the host's option text. 1 when written; 0 when the host asks for no such
// text or its file cannot be opened; -1 when a point record of the transfer file
// cannot be read (nothing is opened or written then).
int32_t SHORTTXT();
void LUDAZELM();
void EXPORTWERTE(int32_t exports, int32_t action, char letter, const float values[15]);
// The group names of the actions (named by LUDAZELM, read by EXPORTWERTE) back to none.
void reset_export_groups();
