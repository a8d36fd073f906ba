// The rule engine: the loaded model description (its XML base) with the readers that turn
// its entries into values for the tabs, the macro executor that applies its rules to the
// option tree of the open sheet, and the print-quality evaluator that reads the same
// macros without touching a tree.
//
// Readers return strings as new zero-terminated local-heap strings owned by the caller
// (LocalFree) and arrays as local-heap arrays of such pointers (FreePointerArray); integer
// and floating-point values in arrays are single 32-bit local-heap cells, one per entry.
// Every reader does nothing useful while the description is not loaded; its callers test
// the loaded flag first.
#pragma once
#include "core/driver_utility.h"
#include "core/printer_info_block.h"
#include "platform/oemdata.h"
#include "rules/xml_group_tree.h"
#include "rules/xml_helper.h"
#include "rules/xml_node_text.h"

// Fixed buffers of the readers, in characters with the terminating zero.
inline constexpr size_t kPresetNameChars = 82;
inline constexpr size_t kPresetSettingChars = 82;
inline constexpr size_t kShortcutTextChars = 256;

class CXmlRuleEngine : public CHelperXml {
 public:
  CXmlRuleEngine();
  ~CXmlRuleEngine();

  // ---- Description readers -----------------------------------------------------------

  // Quick sets. A presetenglish or presetjapanese entry: its display name (the string of
  // its resource_id when that loads, else its name; at most 81 characters) and one
  // "Feature.Option" string per setting child (at most 81 characters; empty settings leave
  // their entry null). Without a name nothing is written. TRUE when everything was read.
  BOOL ReadPresetNode(IXMLDOMNode* pNode, LPWSTR pszName /*[82]*/, LPWSTR** pppszSettings, DWORD* pdwCount);

  // Printing Shortcuts. The string of the entry's resource_id when present and loadable,
  // else its name (at most 255 characters). TRUE when the name was read.
  BOOL ReadNameAndResourceId(IXMLDOMNode* pNode, LPWSTR pszText /*[256]*/);
  // A DocFeature entry: its keyword, label string id, help id, the option it selects (its
  // select_option, else what its switch selects; the buffer is left as it is when it has
  // neither) and the index of that option among its DocOption children (the last match;
  // 0 when none matches), and three arrays of count entries: option keywords, picture ids
  // and string ids. FALSE when an array could not be made (the reading stops there).
  BOOL ReadDocSettingNode(IXMLDOMNode* pNode, LPWSTR pszName /*[256]*/, DWORD* pdwStringId, DWORD* pdwHelpId,
                          LPWSTR pszSelected /*[256]*/, LONG* plSelected, LPWSTR** pppszOptions,
                          DWORD*** pppdwPictures, LONG* plCount, DWORD*** pppdwStringIds);
  // A DocOption entry: keyword (empty when missing), picture id and string id (0 when missing).
  BOOL ReadDocOptionNode(IXMLDOMNode* pNode, LPWSTR pszName /*[256]*/, DWORD* pdwPictureId, DWORD* pdwStringId);
  // The option a DocFeature's switch selects: the whole text of the last select_option
  // the evaluator meets. TRUE when it gave one.
  BOOL EvaluateDocSettingSwitch(IXMLDOMNode* pNode, LPCWSTR pszName, LPWSTR pszOption /*[256]*/);

  // Tree pickers. The groups of media types ("PaperType") and of paper sizes ("PaperSize")
  // as tree items; a paper size is listed when its type attribute equals the unit family
  // (case-insensitive) or is "All", or when there is no unit family. *pbHasPaperSizeGroup
  // tells the caller whether to add the branch of user-defined forms. Both answer 1.
  BOOL WalkMediaTypeGroups(CGroupTreeSink& sink);
  BOOL WalkPaperSizeGroups(CGroupTreeSink& sink, LPCWSTR pszUnitFamily, BOOL* pbHasPaperSizeGroup);
  // The entry's type attribute as a new string; FALSE and nothing when it has none.
  BOOL ReadTypeAttribute(IXMLDOMNode* pNode, LPWSTR* ppszType);

  // Device settings. The setting texts of an englishsetting or japanesesetting entry, each
  // whole (empty ones leave their entry null). TRUE when the last step succeeded.
  BOOL ReadSettingList(IXMLDOMNode* pNode, LPWSTR** pppszSettings, DWORD* pdwCount);

  // Device-query identifiers. The pmlname and oidvalue texts of a pmldata entry; TRUE when
  // oidvalue was read.
  BOOL ReadPmlDataNode(IXMLDOMNode* pNode, LPWSTR* ppszName, LPWSTR* ppszOid);

  // Margin types. Given the first child of the margin-type group, the texts of the children
  // after the first child of each of its two following siblings, up to the first child
  // without text. 1 when a text was copied, 4 when an array could not be made, else 0.
  DWORD ReadChildTexts(IXMLDOMNode* pFirst, LPWSTR** pppszFirst, LPWSTR** pppszSecond, DWORD* pdwFirstCount,
                       DWORD* pdwSecondCount);

  // Roll paper. For each Option child of a RollWidth or RollType entry, a cell with its
  // string id and a cell with its device value; TRUE when the last step succeeded.
  BOOL ReadBidiOptionList(IXMLDOMNode* pNode, DWORD*** pppdwStringIds, FLOAT*** pppfValues, DWORD* pdwCount);
  // One Option: its string id and device value, both 0 when missing.
  BOOL ReadBidiOption(IXMLDOMNode* pNode, DWORD* pdwStringId, FLOAT* pfValue);
  // The string id of the first Option whose device value equals the value exactly; TRUE
  // when one was found and its id is not 0.
  BOOL FindResourceIdByBidiValue(IXMLDOMNode* pNode, FLOAT fValue, DWORD* pdwStringId);
  // The five texts of an LFXRollSheetData entry (inches) as new strings; a missing one
  // leaves its output as it is. TRUE when MaxJobPageHeight was read.
  BOOL ReadRollLimits(IXMLDOMNode* pNode, LPWSTR* ppszMinWidth, LPWSTR* ppszMaxWidth, LPWSTR* ppszRollWidth,
                      LPWSTR* ppszMinHeight, LPWSTR* ppszMaxHeight);

  // ---- Macro executor ------------------------------------------------------------------
  // The macros change the open sheet's option tree through the parameter block given and
  // report every change with DrvUpdateUISetting in document-tree mode. Each answers 0 and
  // does nothing while the description is not loaded.

  // Runs, in order, the macros that the feature's entry lists, up to an empty macro_name.
  // The option is not used.
  DWORD RunFeatureMacros(LPCWSTR pszFeature, LPCWSTR pszOption, POEMCUIPPARAM pParam);
  // Runs one macro: its statements, its pop-up when the pop-up flag is set afterwards, then
  // its call pass. At most kMacroDepthLimit runs nest; a deeper one runs nothing. The
  // option is not used.
  DWORD RunMacro(LPCWSTR pszMacro, LPCWSTR pszOption, POEMCUIPPARAM pParam);
  // Runs the statement list of a macro, case or case_default element; an element with an
  // empty name or text ends it.
  DWORD ExecuteMacroStatements(IXMLDOMNode* pNode, POEMCUIPPARAM pParam);
  // The macros of "MediaType" for its current option, read through the Paper/Quality
  // context's feature-UI handler (slot 1) and its option tree; nothing unless the
  // context's rule engine (slot 4) has its description loaded.
  DWORD RunMediaTypeMacros(PageContext* pContext);

  // ---- Print-quality evaluator ---------------------------------------------------------
  // Reads the macros without touching a tree: their effect on the print-quality state
  // (m_PrintQuality), the mapped and unmapped options and the captured text. The inputs
  // are the media type, mapped and unmapped texts of the base.

  // Evaluates the macro of that name from the list: 1 when it was found and evaluated.
  // Macros that call one another nest kMacroDepthLimit deep at most; a deeper call
  // evaluates nothing.
  BOOL EvaluateMacro(IXMLDOMNodeList* pList, LPCWSTR pszName);
  // Evaluates every macro of the event entry of that name, in order: 1 when it was found.
  BOOL RunEventMacros(IXMLDOMNodeList* pEvents, LPCWSTR pszEvent);
  // Evaluates a switch on "MediaType", "PrintQualityGroup", "PrintQualityImport",
  // "PrintQualityExport" or "LocaleID": the first case naming the subject's value, else
  // the first case_default. 1 when the switch had a subject it knows.
  BOOL EvaluateSwitch(IXMLDOMNode* pSwitch);
  // Evaluates the statements of a case after its first name equal to the value (setting
  // *pbMatched), or those of a default up to its first name. 1 when the case matched or is
  // the default.
  BOOL EvaluateCase(IXMLDOMNode* pCase, BOOL bDefault, BOOL* pbMatched, LPCWSTR pszValue);
  // One statement of a case or macro.
  void EvaluateStatement(IXMLDOMNode* pStatement);
  // "Feature.Option" at the first point, each part at most 79 characters.
  static void SplitFeatureOption(LPCWSTR pszText, LPWSTR pszFeature /*[80]*/, LPWSTR pszOption /*[80]*/);
  // The decimal number after the first underscore ("...PQGroup_2" gives 2); -1 without an
  // underscore or digits after it.
  static LONG ParseQualityGroupIndex(LPCWSTR pszText);

  // ---- Fields ---------------------------------------------------------------------------

  // Option-item access and resource strings; its resource module is given by CommonUIProp.
  CDriverUtility m_Utility;
  WORD m_wMacroDepth = 0;              // RunMacro calls under way
  DWORD m_adwResourceIds[3] = {};      // render, colour-input and colour-output resolution string ids
  LONG m_alInputBinLimits[4] = {};     // written by option_name for the inputbin_ names
  DWORD m_bCapture = 0;                // 1 while a shortcut's switch is evaluated
  WCHAR m_szCaptured[256] = {};        // the last select_option text met while capturing
  LONG m_lLastInputBinIndex = 0;       // InputBin option last chosen by select_option
  LONG* m_plCustomSizeLimits = nullptr;  // min width, max width, min length, max length; not owned
  WORD m_wEvaluateDepth = 0;           // EvaluateMacro calls under way

 private:
  // ---- Macro executor: the steps of a statement list ----
  // One statement; FALSE when it ends its list. *pdwResourceSlot counts the list's
  // resource_id statements.
  BOOL ExecuteStatement(IXMLDOMNode* pNode, LPCWSTR pszVerb, LPCWSTR pszText, POEMCUIPPARAM pParam,
                        DWORD* pdwResourceSlot);
  // The switch rule; FALSE when the switch ends its list.
  BOOL ExecuteSwitch(IXMLDOMNode* pSwitch, POEMCUIPPARAM pParam);
  // A call statement of a list.
  void ExecuteCall(LPCWSTR pszMacro, POEMCUIPPARAM pParam);
  // The call pass over a macro's own call children.
  void RunCallPass(IXMLDOMNode* pMacro, POEMCUIPPARAM pParam);
  // select_option, enable_option, disable_option, hide_option on "Feature.Option".
  void ExecuteOptionStatement(LPCWSTR pszVerb, LPCWSTR pszText, POEMCUIPPARAM pParam);
  // enable, disable, hide on a feature.
  void ExecuteItemStatement(LPCWSTR pszVerb, LPCWSTR pszText, POEMCUIPPARAM pParam);
  // option_name on "Limit.Value".
  void ExecuteOptionName(LPCWSTR pszText);
  // TRUE when the feature has a current option (GetDriverSettingW succeeds).
  BOOL HasCurrentOption(POEMCUIPPARAM pParam, LPCWSTR pszFeature);

  // The string of an id from the engine's resource module; 0 when it has none.
  int LoadDescriptionString(DWORD id, LPWSTR buffer, int cchBuffer);
  // The text of resource_id as a string when present and loadable, else the name text.
  XmlFind ReadDisplayName(IXMLDOMNode* pNode, LPWSTR buffer, size_t cchBuffer);
};
