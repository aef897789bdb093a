/*
 * Decides which names and values a property escape may hold by searching constant tables of
 * strings. Long and short spellings stand side by side in the same table, so no step maps an alias
 * to its full name. Each lookup runs through one binary search template that gives right answers
 * only on sorted input, which makes the static assertions below part of the algorithm and not just
 * a check of style. The form with a name and a value first picks a table by the name, then reuses
 * the plain lookup for that table.
 */
#include "regular_expression/property_tables.h"

#include <algorithm>
#include <iterator>

// Property names and values that `\p{…}` accepts, as ECMAScript lists them for Unicode 16.0. Each
// table is sorted by byte order so that a lookup is one binary search; the compiler checks the
// order and the sizes.

namespace velk::regex {

namespace {

// clang-format off
constexpr std::string_view kGeneralCategoryValues[] = {
    "C", "Cased_Letter", "Cc", "Cf", "Close_Punctuation", "Cn", "Co", "Combining_Mark",
    "Connector_Punctuation", "Control", "Cs", "Currency_Symbol", "Dash_Punctuation",
    "Decimal_Number", "Enclosing_Mark", "Final_Punctuation", "Format", "Initial_Punctuation", "L",
    "LC", "Letter", "Letter_Number", "Line_Separator", "Ll", "Lm", "Lo", "Lowercase_Letter", "Lt",
    "Lu", "M", "Mark", "Math_Symbol", "Mc", "Me", "Mn", "Modifier_Letter", "Modifier_Symbol", "N",
    "Nd", "Nl", "No", "Nonspacing_Mark", "Number", "Open_Punctuation", "Other", "Other_Letter",
    "Other_Number", "Other_Punctuation", "Other_Symbol", "P", "Paragraph_Separator", "Pc", "Pd",
    "Pe", "Pf", "Pi", "Po", "Private_Use", "Ps", "Punctuation", "S", "Sc", "Separator", "Sk", "Sm",
    "So", "Space_Separator", "Spacing_Mark", "Surrogate", "Symbol", "Titlecase_Letter",
    "Unassigned", "Uppercase_Letter", "Z", "Zl", "Zp", "Zs", "cntrl", "digit", "punct",
};

// Byte order differs from dictionary order: an underscore sorts before the small letters, so
// `Ol_Onal` comes before `Olck`, and a prefix sorts before the longer name, so `Hang` comes before
// `Hangul`. A script's long name and its four-letter code are separate entries and can lie far
// apart, as `Imperial_Aramaic` and `Armi` do.
constexpr std::string_view kScriptValues[] = {
    "Adlam", "Adlm", "Aghb", "Ahom", "Anatolian_Hieroglyphs", "Arab", "Arabic", "Armenian", "Armi",
    "Armn", "Avestan", "Avst", "Bali", "Balinese", "Bamu", "Bamum", "Bass", "Bassa_Vah", "Batak",
    "Batk", "Beng", "Bengali", "Bhaiksuki", "Bhks", "Bopo", "Bopomofo", "Brah", "Brahmi", "Brai",
    "Braille", "Bugi", "Buginese", "Buhd", "Buhid", "Cakm", "Canadian_Aboriginal", "Cans", "Cari",
    "Carian", "Caucasian_Albanian", "Chakma", "Cham", "Cher", "Cherokee", "Chorasmian", "Chrs",
    "Common", "Copt", "Coptic", "Cpmn", "Cprt", "Cuneiform", "Cypriot", "Cypro_Minoan", "Cyrillic",
    "Cyrl", "Deseret", "Deva", "Devanagari", "Diak", "Dives_Akuru", "Dogr", "Dogra", "Dsrt", "Dupl",
    "Duployan", "Egyp", "Egyptian_Hieroglyphs", "Elba", "Elbasan", "Elym", "Elymaic", "Ethi",
    "Ethiopic", "Gara", "Garay", "Geor", "Georgian", "Glag", "Glagolitic", "Gong", "Gonm", "Goth",
    "Gothic", "Gran", "Grantha", "Greek", "Grek", "Gujarati", "Gujr", "Gukh", "Gunjala_Gondi",
    "Gurmukhi", "Guru", "Gurung_Khema", "Han", "Hang", "Hangul", "Hani", "Hanifi_Rohingya", "Hano",
    "Hanunoo", "Hatr", "Hatran", "Hebr", "Hebrew", "Hira", "Hiragana", "Hluw", "Hmng", "Hmnp",
    "Hrkt", "Hung", "Imperial_Aramaic", "Inherited", "Inscriptional_Pahlavi",
    "Inscriptional_Parthian", "Ital", "Java", "Javanese", "Kaithi", "Kali", "Kana", "Kannada",
    "Katakana", "Katakana_Or_Hiragana", "Kawi", "Kayah_Li", "Khar", "Kharoshthi",
    "Khitan_Small_Script", "Khmer", "Khmr", "Khoj", "Khojki", "Khudawadi", "Kirat_Rai", "Kits",
    "Knda", "Krai", "Kthi", "Lana", "Lao", "Laoo", "Latin", "Latn", "Lepc", "Lepcha", "Limb",
    "Limbu", "Lina", "Linb", "Linear_A", "Linear_B", "Lisu", "Lyci", "Lycian", "Lydi", "Lydian",
    "Mahajani", "Mahj", "Maka", "Makasar", "Malayalam", "Mand", "Mandaic", "Mani", "Manichaean",
    "Marc", "Marchen", "Masaram_Gondi", "Medefaidrin", "Medf", "Meetei_Mayek", "Mend",
    "Mende_Kikakui", "Merc", "Mero", "Meroitic_Cursive", "Meroitic_Hieroglyphs", "Miao", "Mlym",
    "Modi", "Mong", "Mongolian", "Mro", "Mroo", "Mtei", "Mult", "Multani", "Myanmar", "Mymr",
    "Nabataean", "Nag_Mundari", "Nagm", "Nand", "Nandinagari", "Narb", "Nbat", "New_Tai_Lue",
    "Newa", "Nko", "Nkoo", "Nshu", "Nushu", "Nyiakeng_Puachue_Hmong", "Ogam", "Ogham", "Ol_Chiki",
    "Ol_Onal", "Olck", "Old_Hungarian", "Old_Italic", "Old_North_Arabian", "Old_Permic",
    "Old_Persian", "Old_Sogdian", "Old_South_Arabian", "Old_Turkic", "Old_Uyghur", "Onao", "Oriya",
    "Orkh", "Orya", "Osage", "Osge", "Osma", "Osmanya", "Ougr", "Pahawh_Hmong", "Palm", "Palmyrene",
    "Pau_Cin_Hau", "Pauc", "Perm", "Phag", "Phags_Pa", "Phli", "Phlp", "Phnx", "Phoenician", "Plrd",
    "Prti", "Psalter_Pahlavi", "Qaac", "Qaai", "Rejang", "Rjng", "Rohg", "Runic", "Runr",
    "Samaritan", "Samr", "Sarb", "Saur", "Saurashtra", "Sgnw", "Sharada", "Shavian", "Shaw", "Shrd",
    "Sidd", "Siddham", "SignWriting", "Sind", "Sinh", "Sinhala", "Sogd", "Sogdian", "Sogo", "Sora",
    "Sora_Sompeng", "Soyo", "Soyombo", "Sund", "Sundanese", "Sunu", "Sunuwar", "Sylo",
    "Syloti_Nagri", "Syrc", "Syriac", "Tagalog", "Tagb", "Tagbanwa", "Tai_Le", "Tai_Tham",
    "Tai_Viet", "Takr", "Takri", "Tale", "Talu", "Tamil", "Taml", "Tang", "Tangsa", "Tangut",
    "Tavt", "Telu", "Telugu", "Tfng", "Tglg", "Thaa", "Thaana", "Thai", "Tibetan", "Tibt",
    "Tifinagh", "Tirh", "Tirhuta", "Tnsa", "Todhri", "Todr", "Toto", "Tulu_Tigalari", "Tutg",
    "Ugar", "Ugaritic", "Unknown", "Vai", "Vaii", "Vith", "Vithkuqi", "Wancho", "Wara",
    "Warang_Citi", "Wcho", "Xpeo", "Xsux", "Yezi", "Yezidi", "Yi", "Yiii", "Zanabazar_Square",
    "Zanb", "Zinh", "Zyyy", "Zzzz",
};

// Capitals sort before the underscore and before small letters, which puts `IDSB` and `IDST` ahead
// of `IDS_Binary_Operator` and `CWU` ahead of `Case_Ignorable`. `space` begins with a small letter
// and therefore closes the table.
constexpr std::string_view kBinaryProperties[] = {
    "AHex", "ASCII", "ASCII_Hex_Digit", "Alpha", "Alphabetic", "Any", "Assigned", "Bidi_C",
    "Bidi_Control", "Bidi_M", "Bidi_Mirrored", "CI", "CWCF", "CWCM", "CWKCF", "CWL", "CWT", "CWU",
    "Case_Ignorable", "Cased", "Changes_When_Casefolded", "Changes_When_Casemapped",
    "Changes_When_Lowercased", "Changes_When_NFKC_Casefolded", "Changes_When_Titlecased",
    "Changes_When_Uppercased", "DI", "Dash", "Default_Ignorable_Code_Point", "Dep", "Deprecated",
    "Dia", "Diacritic", "EBase", "EComp", "EMod", "EPres", "Emoji", "Emoji_Component",
    "Emoji_Modifier", "Emoji_Modifier_Base", "Emoji_Presentation", "Ext", "ExtPict",
    "Extended_Pictographic", "Extender", "Gr_Base", "Gr_Ext", "Grapheme_Base", "Grapheme_Extend",
    "Hex", "Hex_Digit", "IDC", "IDS", "IDSB", "IDST", "IDS_Binary_Operator", "IDS_Trinary_Operator",
    "ID_Continue", "ID_Start", "Ideo", "Ideographic", "Join_C", "Join_Control", "LOE",
    "Logical_Order_Exception", "Lower", "Lowercase", "Math", "NChar", "Noncharacter_Code_Point",
    "Pat_Syn", "Pat_WS", "Pattern_Syntax", "Pattern_White_Space", "QMark", "Quotation_Mark", "RI",
    "Radical", "Regional_Indicator", "SD", "STerm", "Sentence_Terminal", "Soft_Dotted", "Term",
    "Terminal_Punctuation", "UIdeo", "Unified_Ideograph", "Upper", "Uppercase", "VS",
    "Variation_Selector", "White_Space", "XIDC", "XIDS", "XID_Continue", "XID_Start", "space",
};

// Kept apart from the binary properties because these can match a sequence of several code points,
// which ECMAScript allows only under the v flag. No name here also stands in `kBinaryProperties`,
// so a caller can tell the two kinds apart by asking both lookups.
constexpr std::string_view kPropertiesOfStrings[] = {
    "Basic_Emoji", "Emoji_Keycap_Sequence", "RGI_Emoji", "RGI_Emoji_Flag_Sequence",
    "RGI_Emoji_Modifier_Sequence", "RGI_Emoji_Tag_Sequence", "RGI_Emoji_ZWJ_Sequence",
};
// clang-format on

template <std::size_t N>
constexpr bool is_sorted_table(const std::string_view (&table)[N]) {
  // Starts at 1 because each step looks back at the entry before it; a table with one entry passes
  // without a comparison.
  for (std::size_t i = 1; i < N; ++i) {
    // The comparison is strict, so an entry listed twice fails the check just like one out of
    // order.
    if (!(table[i - 1] < table[i])) return false;
  }
  return true;
}
// A misplaced entry would not crash the search, it would make some valid names look unknown. These
// assertions turn that into a build error.
static_assert(is_sorted_table(kGeneralCategoryValues));
static_assert(is_sorted_table(kScriptValues));
static_assert(is_sorted_table(kBinaryProperties));
static_assert(is_sorted_table(kPropertiesOfStrings));
// The counts catch what the order check can miss. If the comma between "Zl" and "Zp" were lost,
// the two literals would join into "ZlZp", which still sorts correctly, but the table would have
// 79 entries. Adding a name means raising the count too.
static_assert(std::size(kGeneralCategoryValues) == 80);
static_assert(std::size(kScriptValues) == 338);
static_assert(std::size(kBinaryProperties) == 98);
static_assert(std::size(kPropertiesOfStrings) == 7);

// Takes the array by reference so that its length comes from the type. The search uses the same
// `<` on `string_view` as `is_sorted_table`, so the order checked is the order searched; 338
// scripts take about nine steps. Empty text is found in no table.
template <std::size_t N>
bool table_contains(const std::string_view (&table)[N], std::string_view text) {
  return std::binary_search(std::begin(table), std::end(table), text);
}

}  // namespace

// Accepts `Lu` as well as `Uppercase_Letter`, and `digit` but not `Digit`, since the spelling has
// to equal an entry byte for byte.
bool is_general_category_value(std::string_view text) {
  return table_contains(kGeneralCategoryValues, text);
}
// Says only that the text is a script's name or code, not that it may stand alone in an escape;
// that choice is left to the caller.
bool is_script_value(std::string_view text) { return table_contains(kScriptValues, text); }
bool is_binary_property(std::string_view text) { return table_contains(kBinaryProperties, text); }
bool is_property_of_strings(std::string_view text) {
  return table_contains(kPropertiesOfStrings, text);
}

// The value is checked only against the table its name selects: `gc` with `Lu` is valid, while
// `sc` with `Lu` is not, because `Lu` is no script.
bool is_valid_property_value(std::string_view name, std::string_view value) {
  if (name == "gc" || name == "General_Category") return is_general_category_value(value);
  // Both script properties share one table, since they differ in which characters match and not in
  // which values they take.
  if (name == "sc" || name == "Script" || name == "scx" || name == "Script_Extensions") {
    return is_script_value(value);
  }
  // Binary properties end here as well: `Alphabetic` with any value is rejected, even though
  // `is_binary_property` accepts the bare name.
  return false;
}

}  // namespace velk::regex
