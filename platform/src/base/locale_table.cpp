#include "locale_table.h"

#include "platform/procinfo.h"
#include "process_facts.h"

namespace kv::base {
namespace {

// clang-format off
constexpr LocaleData kLocales[] = {
  {0x0409, u"en-US", u"en", u"US", u"English", u"United States", u"English", u"United States", u"ENU", u"USA",
   1, 1252, 437, 10000, 1, 1, 6, u".", u",", u"3;0", u",", u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM"},
  {0x0401, u"ar-SA", u"ar", u"SA", u"Arabic", u"Saudi Arabia", u"العربية", u"المملكة العربية السعودية", u"ARA", u"SAU",
   966, 1256, 720, 10004, 0, 9, 6, u".", u",", u"3;0", u";", u"dd/MM/yy", u"hh:mm:ss tt", u"ص", u"م"},
  {0x0403, u"ca-ES", u"ca", u"ES", u"Catalan", u"Spain", u"català", u"Espanya", u"CAT", u"ESP",
   34, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"dd/MM/yyyy", u"H:mm:ss", u"a. m.", u"p. m."},
  {0x0404, u"zh-TW", u"zh", u"TW", u"Chinese (Traditional)", u"Taiwan", u"中文(繁體)", u"台灣", u"CHT", u"TWN",
   886, 950, 950, 10002, 0, 9, 6, u".", u",", u"3;0", u",", u"yyyy/M/d", u"tt hh:mm:ss", u"上午", u"下午"},
  {0x0405, u"cs-CZ", u"cs", u"CZ", u"Czech", u"Czechia", u"čeština", u"Česko", u"CSY", u"CZE",
   420, 1250, 852, 10029, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd.MM.yyyy", u"H:mm:ss", u"dop.", u"odp."},
  {0x0406, u"da-DK", u"da", u"DK", u"Danish", u"Denmark", u"dansk", u"Danmark", u"DAN", u"DNK",
   45, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"dd-MM-yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0407, u"de-DE", u"de", u"DE", u"German", u"Germany", u"Deutsch", u"Deutschland", u"DEU", u"DEU",
   49, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0408, u"el-GR", u"el", u"GR", u"Greek", u"Greece", u"Ελληνικά", u"Ελλάδα", u"ELL", u"GRC",
   30, 1253, 737, 10006, 0, 9, 0, u",", u".", u"3;0", u";", u"d/M/yyyy", u"h:mm:ss tt", u"πμ", u"μμ"},
  {0x040A, u"es-ES_tradnl", u"es", u"ES", u"Spanish", u"Spain", u"español", u"España", u"ESP", u"ESP",
   34, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"dd/MM/yyyy", u"H:mm:ss", u"a. m.", u"p. m."},
  {0x040B, u"fi-FI", u"fi", u"FI", u"Finnish", u"Finland", u"suomi", u"Suomi", u"FIN", u"FIN",
   358, 1252, 850, 10000, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"d.M.yyyy", u"H.mm.ss", u"ap.", u"ip."},
  {0x040C, u"fr-FR", u"fr", u"FR", u"French", u"France", u"français", u"France", u"FRA", u"FRA",
   33, 1252, 850, 10000, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x040D, u"he-IL", u"he", u"IL", u"Hebrew", u"Israel", u"עברית", u"ישראל", u"HEB", u"ISR",
   972, 1255, 862, 10005, 0, 9, 6, u".", u",", u"3;0", u",", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x040E, u"hu-HU", u"hu", u"HU", u"Hungarian", u"Hungary", u"magyar", u"Magyarország", u"HUN", u"HUN",
   36, 1250, 852, 10029, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"yyyy. MM. dd.", u"H:mm:ss", u"de.", u"du."},
  {0x0410, u"it-IT", u"it", u"IT", u"Italian", u"Italy", u"italiano", u"Italia", u"ITA", u"ITA",
   39, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0411, u"ja-JP", u"ja", u"JP", u"Japanese", u"Japan", u"日本語", u"日本", u"JPN", u"JPN",
   81, 932, 932, 10001, 0, 9, 6, u".", u",", u"3;0", u",", u"yyyy/MM/dd", u"H:mm:ss", u"午前", u"午後"},
  {0x0412, u"ko-KR", u"ko", u"KR", u"Korean", u"Korea", u"한국어", u"대한민국", u"KOR", u"KOR",
   82, 949, 949, 10003, 0, 9, 6, u".", u",", u"3;0", u",", u"yyyy-MM-dd", u"tt h:mm:ss", u"오전", u"오후"},
  {0x0413, u"nl-NL", u"nl", u"NL", u"Dutch", u"Netherlands", u"Nederlands", u"Nederland", u"NLD", u"NLD",
   31, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"d-M-yyyy", u"HH:mm:ss", u"a.m.", u"p.m."},
  {0x0414, u"nb-NO", u"nb", u"NO", u"Norwegian Bokmål", u"Norway", u"norsk bokmål", u"Norge", u"NOR", u"NOR",
   47, 1252, 850, 10000, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd.MM.yyyy", u"HH:mm:ss", u"a.m.", u"p.m."},
  {0x0415, u"pl-PL", u"pl", u"PL", u"Polish", u"Poland", u"polski", u"Polska", u"PLK", u"POL",
   48, 1250, 852, 10029, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0416, u"pt-BR", u"pt", u"BR", u"Portuguese", u"Brazil", u"português", u"Brasil", u"PTB", u"BRA",
   55, 1252, 850, 10000, 0, 9, 6, u",", u".", u"3;0", u";", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0419, u"ru-RU", u"ru", u"RU", u"Russian", u"Russia", u"русский", u"Россия", u"RUS", u"RUS",
   7, 1251, 866, 10007, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd.MM.yyyy", u"H:mm:ss", u"AM", u"PM"},
  {0x041B, u"sk-SK", u"sk", u"SK", u"Slovak", u"Slovakia", u"slovenčina", u"Slovensko", u"SKY", u"SVK",
   421, 1250, 852, 10029, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"d. M. yyyy", u"H:mm:ss", u"AM", u"PM"},
  {0x041D, u"sv-SE", u"sv", u"SE", u"Swedish", u"Sweden", u"svenska", u"Sverige", u"SVE", u"SWE",
   46, 1252, 850, 10000, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"yyyy-MM-dd", u"HH:mm:ss", u"fm", u"em"},
  {0x041E, u"th-TH", u"th", u"TH", u"Thai", u"Thailand", u"ไทย", u"ไทย", u"THA", u"THA",
   66, 874, 874, 10021, 0, 9, 6, u".", u",", u"3;0", u",", u"d/M/yyyy", u"H:mm:ss", u"AM", u"PM"},
  {0x041F, u"tr-TR", u"tr", u"TR", u"Turkish", u"Turkey", u"Türkçe", u"Türkiye", u"TRK", u"TUR",
   90, 1254, 857, 10081, 0, 9, 0, u",", u".", u"3;0", u";", u"d.MM.yyyy", u"HH:mm:ss", u"ÖÖ", u"ÖS"},
  {0x0422, u"uk-UA", u"uk", u"UA", u"Ukrainian", u"Ukraine", u"українська", u"Україна", u"UKR", u"UKR",
   380, 1251, 866, 10017, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd.MM.yyyy", u"H:mm:ss", u"AM", u"PM"},
  {0x0439, u"hi-IN", u"hi", u"IN", u"Hindi", u"India", u"हिन्दी", u"भारत", u"HIN", u"IND",
   91, 0, 1, 2, 0, 9, 6, u".", u",", u"3;2;0", u",", u"dd-MM-yyyy", u"HH:mm:ss", u"पूर्वाह्न", u"अपराह्न"},
  {0x0804, u"zh-CN", u"zh", u"CN", u"Chinese (Simplified)", u"China", u"中文(简体)", u"中国", u"CHS", u"CHN",
   86, 936, 936, 10008, 0, 9, 0, u".", u",", u"3;0", u",", u"yyyy/M/d", u"H:mm:ss", u"上午", u"下午"},
  {0x0807, u"de-CH", u"de", u"CH", u"German", u"Switzerland", u"Deutsch", u"Schweiz", u"DES", u"CHE",
   41, 1252, 850, 10000, 0, 9, 0, u".", u"'", u"3;0", u";", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0809, u"en-GB", u"en", u"GB", u"English", u"United Kingdom", u"English", u"United Kingdom", u"ENG", u"GBR",
   44, 1252, 850, 10000, 0, 9, 0, u".", u",", u"3;0", u",", u"dd/MM/yyyy", u"HH:mm:ss", u"am", u"pm"},
  {0x080C, u"fr-BE", u"fr", u"BE", u"French", u"Belgium", u"français", u"Belgique", u"FRB", u"BEL",
   32, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"dd-MM-yy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0813, u"nl-BE", u"nl", u"BE", u"Dutch", u"Belgium", u"Nederlands", u"België", u"NLB", u"BEL",
   32, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"d/MM/yyyy", u"H:mm:ss", u"a.m.", u"p.m."},
  {0x0816, u"pt-PT", u"pt", u"PT", u"Portuguese", u"Portugal", u"português", u"Portugal", u"PTG", u"PRT",
   351, 1252, 850, 10000, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0C04, u"zh-HK", u"zh", u"HK", u"Chinese (Traditional)", u"Hong Kong SAR", u"中文(繁體)", u"香港特別行政區", u"ZHH", u"HKG",
   852, 950, 950, 10002, 0, 9, 6, u".", u",", u"3;0", u",", u"d/M/yyyy", u"H:mm:ss", u"上午", u"下午"},
  {0x0C07, u"de-AT", u"de", u"AT", u"German", u"Austria", u"Deutsch", u"Österreich", u"DEA", u"AUT",
   43, 1252, 850, 10000, 0, 9, 0, u",", u"\u00A0", u"3;0", u";", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x0C09, u"en-AU", u"en", u"AU", u"English", u"Australia", u"English", u"Australia", u"ENA", u"AUS",
   61, 1252, 850, 10000, 0, 9, 0, u".", u",", u"3;0", u",", u"d/MM/yyyy", u"h:mm:ss tt", u"am", u"pm"},
  {0x0C0A, u"es-ES", u"es", u"ES", u"Spanish", u"Spain", u"español", u"España", u"ESN", u"ESP",
   34, 1252, 850, 10000, 0, 9, 0, u",", u".", u"3;0", u";", u"dd/MM/yyyy", u"H:mm:ss", u"a. m.", u"p. m."},
  {0x0C0C, u"fr-CA", u"fr", u"CA", u"French", u"Canada", u"français", u"Canada", u"FRC", u"CAN",
   2, 1252, 850, 10000, 0, 1, 6, u",", u"\u00A0", u"3;0", u";", u"yyyy-MM-dd", u"HH:mm:ss", u"a.m.", u"p.m."},
  {0x1009, u"en-CA", u"en", u"CA", u"English", u"Canada", u"English", u"Canada", u"ENC", u"CAN",
   2, 1252, 850, 10000, 0, 1, 6, u".", u",", u"3;0", u",", u"yyyy-MM-dd", u"h:mm:ss tt", u"a.m.", u"p.m."},
  {0x100C, u"fr-CH", u"fr", u"CH", u"French", u"Switzerland", u"français", u"Suisse", u"FRS", u"CHE",
   41, 1252, 850, 10000, 0, 9, 0, u".", u"'", u"3;0", u";", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM"},
  {0x007F, u"", u"iv", u"IV", u"Invariant Language", u"Invariant Country", u"Invariant Language",
   u"Invariant Country", u"IVL", u"IVC", 1, 1252, 437, 10000, 0, 9, 6, u".", u",", u"3;0", u",", u"MM/dd/yyyy",
   u"HH:mm:ss", u"AM", u"PM"},
};
// clang-format on

}  // namespace

const LocaleData* FindLocale(LCID locale) {
  switch (locale) {
    case LOCALE_USER_DEFAULT:
    case LOCALE_CUSTOM_DEFAULT:
    case LOCALE_CUSTOM_UNSPECIFIED:
    case LOCALE_NEUTRAL:
      locale = UserLocale();
      break;
    case LOCALE_SYSTEM_DEFAULT:
      locale = SystemLocale();
      break;
    case LOCALE_CUSTOM_UI_DEFAULT:
      locale = UiLanguage();
      break;
    default:
      break;
  }
  if (locale >> 20) return nullptr;  // reserved bits above the sort id
  LANGID lang = LANGIDFROMLCID(locale);
  for (const auto& data : kLocales) {
    if (LANGIDFROMLCID(data.lcid) == lang) return &data;
  }
  if (SUBLANGID(lang) == SUBLANG_NEUTRAL) {
    for (const auto& data : kLocales) {
      if (PRIMARYLANGID(data.lcid) == PRIMARYLANGID(lang)) return &data;
    }
  }
  return nullptr;
}

}  // namespace kv::base
