// The model's XML description: the loader that parses the file named by the printer
// description into a DOM document and selects one node list per kind of entry, the
// search helpers every reader uses, the borderless overspray lookup, and the records of
// the print-quality evaluator and the rule pop-ups that live beside the document.
//
// One object per plug-in object, as the base of the rule engine. It enters a
// single-threaded COM apartment on the thread that creates it and uses the document on
// that thread only.
#pragma once
#include "kvevtlib/warning_dialog_info.h"
#include "platform/msxml.h"
#include "rules/print_quality_state.h"

// The country code of Japan, which chooses the Japanese presets and device settings.
inline constexpr int kJapanCountryCode = 81;

// Patterns of the entries, in the order the loader selects them.
inline constexpr const WCHAR kXmlComponentPattern[] = u"device/software/component[name $ieq$ \"Quorl\"]";
inline constexpr const WCHAR kXmlEventsPattern[] = u"//helper/events/event";
inline constexpr const WCHAR kXmlFeaturesPattern[] = u"//helper/features/feature";
inline constexpr const WCHAR kXmlMacrosPattern[] = u"//helper/macros/macro";
inline constexpr const WCHAR kXmlPlainPresetPattern[] = u"//helper/presets/preset";
inline constexpr const WCHAR kXmlEnglishPresetPattern[] = u"//helper/presets/presetenglish";
inline constexpr const WCHAR kXmlJapanesePresetPattern[] = u"//helper/presets/presetjapanese";
inline constexpr const WCHAR kXmlJobUIEventsPattern[] = u"//helper/JobUIEventInfo/JobUIEvent";
inline constexpr const WCHAR kXmlBorderlessPattern[] = u"//helper/BorderlessSettings/Borderless";
inline constexpr const WCHAR kXmlDocSettingsPattern[] = u"//helper/DocUISettings/DocSetting";
inline constexpr const WCHAR kXmlPmlDataPattern[] = u"//helper/PmlOIDs/pmldata";
inline constexpr const WCHAR kXmlEnglishSettingPattern[] = u"//helper/DeviceSettings/englishsetting";
inline constexpr const WCHAR kXmlJapaneseSettingPattern[] = u"//helper/DeviceSettings/japanesesetting";
inline constexpr const WCHAR kXmlRollSheetPattern[] = u"//helper/LFXRollSheetData";
inline constexpr const WCHAR kXmlRollWidthPattern[] = u"//helper/LFXDeviceSetting/RollWidth";
inline constexpr const WCHAR kXmlRollTypePattern[] = u"//helper/LFXDeviceSetting/RollType";
inline constexpr const WCHAR kXmlGroupsPattern[] = u"//helper/groups/group";

class CHelperXml {
 public:
  // Clears the fields and enters a single-threaded apartment. Constructed() is FALSE when
  // that failed for another reason than an apartment the thread already has; the object
  // is usable then but loads nothing.
  CHelperXml();
  // Frees the path, releases the document, the node lists and the component, and leaves
  // the apartment when the constructor entered it.
  ~CHelperXml();
  CHelperXml(const CHelperXml&) = delete;
  CHelperXml& operator=(const CHelperXml&) = delete;

  BOOL Constructed() const { return m_bConstructed; }

  // ---- Loading and searching ---------------------------------------------------------

  // Parses the file and selects the node lists; 1 when the description is usable (its
  // component, feature list and macro list are there), else 0. The loaded flag takes the
  // same value. A file that parses but lacks the component keeps its document. Loading
  // again replaces the path, the document and every list.
  BOOL LoadHelperXml(LPCWSTR pszPath);

  // Walks the list from its start for the first entry whose "name" child equals the name
  // (case-insensitive): 1 and the entry (the caller releases it), else 0. An entry without
  // a name, or with an empty one, ends the search with 0.
  BOOL FindXmlNodeByName(IXMLDOMNodeList* pList, LPCWSTR pszName, IXMLDOMNode** ppNode);

  // With a name: the parent of the first "name" element at any depth below the node's
  // children of the tag whose text equals the name (case-insensitive), or no node. Without
  // a name: the node's first child of the tag. 1 when the query ran, 0 when it could not
  // be made. The caller releases the node.
  BOOL FindNamedChild(IXMLDOMNode* pNode, LPCWSTR pszTag, LPCWSTR pszName, IXMLDOMNode** ppNode);

  // LOCALE_ICOUNTRY of the user default locale, 1 when it cannot be read.
  static int GetUserCountryCode();

  // ---- Borderless overspray --------------------------------------------------------------

  // Follows the borderless entries as siblings from the first one for the entry that names
  // the paper as its borderless size or as its bordered partner: 1 with the other size of
  // the pair (left as it is when a matched borderless size names no partner) and the
  // entry's overspray values, else 0. A value the matching entry lacks keeps the one read
  // from the last earlier entry that had it (0 when none had).
  BOOL FindBorderlessOverspray(IXMLDOMNode* pFirst, LPCWSTR pszPaper, LPWSTR pszPartner /*[256]*/, FLOAT* pLeft,
                               FLOAT* pRight, FLOAT* pTop, FLOAT* pBottom);
  // Reads one entry: Borderless_Paper into the first buffer (unchanged when missing), Paper
  // into the second (emptied when missing), the overspray values (each unchanged when
  // missing). FALSE without an entry, when a text cannot be had, or when the lookup of
  // Overspray_Bottom failed with an error.
  BOOL ReadBorderlessOverspray(IXMLDOMNode* pEntry, LPWSTR pszBorderless /*[256]*/, LPWSTR pszPartner /*[256]*/,
                               FLOAT* pLeft, FLOAT* pRight, FLOAT* pTop, FLOAT* pBottom);

  // ---- Rule pop-ups -------------------------------------------------------------------------
  // A macro, case or case_default element may describe a pop-up in its child elements. The
  // description is read into m_WarningInfo and shown as a message box (on systems since
  // Windows Vista an asynchronous request on the printer's notification channel) or as a
  // dialog of KVEVTLIB; the answer goes to m_dwLastPopupAnswer. Strings come from the
  // printer's resource module.

  // Reads the element's description in document order, up to the first child with an empty
  // name or text, showing it where a showpopup child stands. The message, both buttons,
  // the help id and the check box start empty; the other fields keep earlier values.
  void ReadPopupDescription(IXMLDOMNode* pNode, HANDLE hPrinter);
  // Reads the description of the named macro; its name beginning with "macro_POP_UP" marks
  // the record as a pop-up. Descriptions that call one another nest kMacroDepthLimit deep
  // at most; a deeper call reads nothing.
  void CallPopupMacro(LPCWSTR pszMacro, HANDLE hPrinter);
  // A string_id text: a string id, then ':'-separated pieces, each adding a line feed
  // ("N..."), a tab ("T...") or a space. Position 0 replaces the message, later positions
  // append; the message is cut to 1023 characters.
  void BuildMessageText(HANDLE hPrinter, LPCWSTR pszStringIds, DWORD dwPosition);
  // Shows the record when its show flag is 1, by its kind; other kinds show nothing.
  void ShowWarning(HANDLE hPrinter);
  // Sets the record's module to KVDLGLIB's path in the driver directory (left as it is when
  // that cannot be had) and hands a copy of it to KVEVTLIB's IShowWarningDialog; its answer
  // becomes the last pop-up answer. Without the entry nothing is shown and the last answer
  // stays.
  void CallShowWarningDialog(HANDLE hPrinter, WarningDialogInfo* pInfo, HMODULE hEventLibrary);
  // The value of a button, icon or "TRUE" token; a kind token ("MSG_BOX", "MODAL_DLG",
  // "MODELESS_DLG") sets the record's kind instead. Kind tokens and unknown ones answer
  // dwLastValue.
  DWORD ParseMessageBoxToken(LPCWSTR pszToken, DWORD dwLastValue);

  WORD m_wPopupDepth = 0;  // CallPopupMacro calls under way

  // ---- Fields ---------------------------------------------------------------------------------

  DWORD m_bLoaded = 0;          // 1 after a successful load; every reader and rule waits for it
  DWORD m_bOwnsCom = 0;         // 1 when the constructor entered the apartment
  DWORD m_dwLastPopupAnswer = 0;  // answer of the last rule pop-up
  LPWSTR m_pszPath = nullptr;   // local heap: the loaded file's path
  IXMLDOMDocument* m_pDocument = nullptr;
  IXMLDOMNode* m_pComponent = nullptr;  // the component named "Quorl"

  // The node lists; null when the description has no such list.
  IXMLDOMNodeList* m_pMacros = nullptr;          // walked by the executor and the evaluator
  IXMLDOMNodeList* m_pFeatures = nullptr;
  IXMLDOMNodeList* m_pEvents = nullptr;
  IXMLDOMNodeList* m_pPresets = nullptr;         // presetenglish or presetjapanese entries
  IXMLDOMNodeList* m_pDeviceSettings = nullptr;  // englishsetting or japanesesetting entries
  IXMLDOMNodeList* m_pRollWidths = nullptr;
  IXMLDOMNodeList* m_pRollTypes = nullptr;
  IXMLDOMNodeList* m_pBorderless = nullptr;
  IXMLDOMNodeList* m_pMacros2 = nullptr;         // a second list of the macros, held only
  IXMLDOMNodeList* m_pJobUIEvents = nullptr;     // held for the plug-in object
  IXMLDOMNodeList* m_pPmlData = nullptr;         // device-query identifiers
  IXMLDOMNodeList* m_pDocSettings = nullptr;     // the Printing Shortcuts definitions
  IXMLDOMNodeList* m_pRollSheetData = nullptr;
  IXMLDOMNodeList* m_pGroups = nullptr;

  PrintQualityState m_PrintQuality = {};
  WarningDialogInfo m_WarningInfo = {};
  WCHAR m_szMediaType[256] = {};       // media type the evaluator switches on
  WCHAR m_szMappedOption[256] = {};    // last map_option text of the evaluator
  WCHAR m_szUnmappedOption[256] = {};  // last unmap_option text of the evaluator

 private:
  // Releases the path, the document, the component and every list.
  void ReleaseDescription();
  // A string of the printer's resource module; 0 (and an empty buffer) when it has none.
  int LoadPopupString(HANDLE hPrinter, DWORD dwId, LPWSTR pszBuffer, int cchBuffer);

  BOOL m_bConstructed = FALSE;
};
