/*
 * Turns a 16-bit language identifier into an English display name by looking it up in two constant
 * tables: first the full identifiers with their regions, then, by the low ten bits alone, the
 * primary languages. When neither table holds it, a fallback text with the identifier in
 * hexadecimal is formatted. The tables are read-only and the function keeps no state, so calls
 * need no order.
 */
#include "platform/os/language_name.h"

#include <cstdio>

namespace velva::os {
namespace {

// One table entry: an identifier and the static name returned for it, which is copied into the
// returned string.
struct NamedId {
  uint16_t id;
  const char* name;
};

// Full identifiers (sub-language << 10 | primary language).
constexpr NamedId kLanguages[] = {
    {0x0000, "Language Neutral"},
    {0x0407, "German (Germany)"},         {0x0807, "German (Switzerland)"},
    {0x0C07, "German (Austria)"},         {0x1007, "German (Luxembourg)"},
    {0x1407, "German (Liechtenstein)"},
    {0x0409, "English (United States)"},  {0x0809, "English (United Kingdom)"},
    {0x0C09, "English (Australia)"},      {0x1009, "English (Canada)"},
    {0x1409, "English (New Zealand)"},    {0x1809, "English (Ireland)"},
    {0x1C09, "English (South Africa)"},   {0x2009, "English (Jamaica)"},
    {0x2409, "English (Caribbean)"},      {0x2809, "English (Belize)"},
    {0x2C09, "English (Trinidad and Tobago)"}, {0x3009, "English (Zimbabwe)"},
    {0x3409, "English (Philippines)"},    {0x4009, "English (India)"},
    {0x4409, "English (Malaysia)"},       {0x4809, "English (Singapore)"},
    {0x040A, "Spanish (Spain, Traditional Sort)"}, {0x0C0A, "Spanish (Spain, International Sort)"},
    {0x080A, "Spanish (Mexico)"},         {0x100A, "Spanish (Guatemala)"},
    {0x140A, "Spanish (Costa Rica)"},     {0x180A, "Spanish (Panama)"},
    {0x1C0A, "Spanish (Dominican Republic)"}, {0x200A, "Spanish (Venezuela)"},
    {0x240A, "Spanish (Colombia)"},       {0x280A, "Spanish (Peru)"},
    {0x2C0A, "Spanish (Argentina)"},      {0x300A, "Spanish (Ecuador)"},
    {0x340A, "Spanish (Chile)"},          {0x380A, "Spanish (Uruguay)"},
    {0x3C0A, "Spanish (Paraguay)"},       {0x400A, "Spanish (Bolivia)"},
    {0x440A, "Spanish (El Salvador)"},    {0x480A, "Spanish (Honduras)"},
    {0x4C0A, "Spanish (Nicaragua)"},      {0x500A, "Spanish (Puerto Rico)"},
    {0x540A, "Spanish (United States)"},
    {0x040C, "French (France)"},          {0x080C, "French (Belgium)"},
    {0x0C0C, "French (Canada)"},          {0x100C, "French (Switzerland)"},
    {0x140C, "French (Luxembourg)"},      {0x180C, "French (Monaco)"},
    {0x0410, "Italian (Italy)"},          {0x0810, "Italian (Switzerland)"},
    {0x0413, "Dutch (Netherlands)"},      {0x0813, "Dutch (Belgium)"},
    {0x0416, "Portuguese (Brazil)"},      {0x0816, "Portuguese (Portugal)"},
    {0x0418, "Romanian (Romania)"},       {0x0818, "Romanian (Moldova)"},
    {0x0419, "Russian (Russia)"},         {0x0819, "Russian (Moldova)"},
    {0x041F, "Turkish (Turkey)"},
    {0x0401, "Arabic (Saudi Arabia)"},    {0x0402, "Bulgarian (Bulgaria)"},
    {0x0403, "Catalan (Catalan)"},        {0x0404, "Chinese (Traditional, Taiwan)"},
    {0x0804, "Chinese (Simplified, PRC)"}, {0x0405, "Czech (Czech Republic)"},
    {0x0406, "Danish (Denmark)"},         {0x0408, "Greek (Greece)"},
    {0x040B, "Finnish (Finland)"},        {0x040D, "Hebrew (Israel)"},
    {0x040E, "Hungarian (Hungary)"},      {0x040F, "Icelandic (Iceland)"},
    {0x0411, "Japanese (Japan)"},         {0x0412, "Korean (Korea)"},
    {0x0414, "Norwegian, Bokm\xC3\xA5l (Norway)"}, {0x0415, "Polish (Poland)"},
    {0x041A, "Croatian (Croatia)"},       {0x041B, "Slovak (Slovakia)"},
    {0x041D, "Swedish (Sweden)"},         {0x0422, "Ukrainian (Ukraine)"},
    {0x0424, "Slovenian (Slovenia)"},     {0x0425, "Estonian (Estonia)"},
    {0x0426, "Latvian (Latvia)"},         {0x0427, "Lithuanian (Lithuania)"},
};

// Primary languages (the low ten bits), for regional forms not listed above.
constexpr NamedId kPrimaryLanguages[] = {
    {0x01, "Arabic"},   {0x02, "Bulgarian"}, {0x03, "Catalan"},   {0x04, "Chinese"},
    {0x05, "Czech"},    {0x06, "Danish"},    {0x07, "German"},    {0x08, "Greek"},
    {0x09, "English"},  {0x0A, "Spanish"},   {0x0B, "Finnish"},   {0x0C, "French"},
    {0x0D, "Hebrew"},   {0x0E, "Hungarian"}, {0x0F, "Icelandic"}, {0x10, "Italian"},
    {0x11, "Japanese"}, {0x12, "Korean"},    {0x13, "Dutch"},     {0x14, "Norwegian"},
    {0x15, "Polish"},   {0x16, "Portuguese"}, {0x18, "Romanian"}, {0x19, "Russian"},
    {0x1A, "Croatian"}, {0x1B, "Slovak"},    {0x1D, "Swedish"},   {0x1F, "Turkish"},
    {0x22, "Ukrainian"}, {0x24, "Slovenian"}, {0x25, "Estonian"}, {0x26, "Latvian"},
    {0x27, "Lithuanian"}};

}  // namespace

// Scans both tables linearly and returns the first entry whose identifier matches, so a full
// identifier listed in kLanguages wins over its primary language. Example: 0x0407 is found
// directly as German (Germany); 0x2407 is not listed, but its low ten bits give 0x007, so German
// is returned.
std::string LanguageDisplayName(uint16_t languageId) {
  // Exact match on all sixteen bits, including 0 for Language Neutral.
  for (const NamedId& language : kLanguages)
    if (language.id == languageId) return language.name;
  // Masking with 0x3FF drops the sub-language bits. The primary table has no entry for 0, so an
  // identifier such as 0x0400 falls through to the unknown text.
  for (const NamedId& primary : kPrimaryLanguages)
    if (primary.id == (languageId & 0x3FF)) return primary.name;
  // Thirty-two bytes hold the longest result: the fixed text, four hex digits (a uint16_t never
  // needs more with %04X), the closing parenthesis and the terminator, 26 bytes in all. Example:
  // 0x0017 has no entry in either table and gives Unknown language (0x0017).
  char unknown[32];
  std::snprintf(unknown, sizeof unknown, "Unknown language (0x%04X)", languageId);
  return unknown;
}

}  // namespace velva::os
