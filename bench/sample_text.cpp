/*
 * Builds the benchmark input texts by repeating a fixed phrase for each kind of script up to a
 * byte limit. The UTF-8 text is the source of both encodings: the UTF-16 form is decoded from it
 * here by hand, so the two hold the same characters for the same arguments. Nothing is cached, so
 * each call builds its text anew.
 */
#include "sample_text.h"

namespace bench {
namespace {

const char* phrase(Sample kind) {
  switch (kind) {
    case Sample::ascii:
      return "The quick brown fox jumps over the lazy dog while the database engine sorts "
             "and converts millions of rows of text every second. ";
    case Sample::latin:
      return "Les élèves français étudient à l'école où la forêt côtoie le château. "
             "Die Straße führt über grüne Hügel; Mädchen und Jungen spielen fröhlich. ";
    case Sample::japanese:
      return "日本語の文章は漢字、ひらがな、カタカナを組み合わせて書かれます。"
             "東京の天気は今日も晴れでしょう。データベースが文字列を変換します。";
    case Sample::emoji:
      return "Party 🎉 time 😀 with 🍕 pizza and 🎸 music 🚀 launch 👍 ok 𝔘𝔫𝔦𝔠𝔬𝔡𝔢 🌍 ";
    case Sample::hangul:
      return "한국어 문장은 한글 음절로 이루어져 있습니다. 데이터베이스가 문자열을 정렬합니다. ";
    case Sample::chinese:
      return "中文文本由汉字组成，数据库系统每秒转换和排序数百万行文字。北京的天气很好。";
    case Sample::cyrillic:
      return "Съешь же ещё этих мягких французских булок, да выпей чаю. "
             "База данных сортирует и преобразует миллионы строк текста каждую секунду. ";
    case Sample::greek:
      return "Η γρήγορη καφέ αλεπού πηδά πάνω από τον τεμπέλη σκύλο. "
             "Η βάση δεδομένων ταξινομεί εκατομμύρια γραμμές κειμένου κάθε δευτερόλεπτο. ";
    case Sample::arabic:
      return "لا يزال الأطفال يتعلمون اللغة العربية في المدارس والجامعات، والإعلام يحتاج إلى "
             "الإبداع. قال الأستاذ إن الاقتصاد العالمي لا ينمو بلا تعاون بين الدول. ";
    case Sample::mixed:
      return "Price 12 € / Цена 12 евро / Τιμή 12 ευρώ / 価格は12ユーロです / "
             "السعر 12 يورو / Preis: zwölf Euro. ";
  }
  return "";
}

}  // namespace

const char* sample_name(Sample kind) {
  switch (kind) {
    case Sample::ascii: return "ascii";
    case Sample::latin: return "latin";
    case Sample::japanese: return "japanese";
    case Sample::emoji: return "emoji";
    case Sample::hangul: return "hangul";
    case Sample::chinese: return "chinese";
    case Sample::cyrillic: return "cyrillic";
    case Sample::greek: return "greek";
    case Sample::arabic: return "arabic";
    case Sample::mixed: return "mixed";
  }
  return "?";
}

// Appends whole phrases only, so no multi-byte character is cut and the result may fall short of
// the limit; a limit below one phrase gives an empty text. The phrase must not be empty, or the
// loop would never end.
std::string sample_utf8(Sample kind, size_t bytes) {
  const std::string unit = phrase(kind);
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() + unit.size() <= bytes) text += unit;
  return text;
}

// The limit counts UTF-8 bytes, not output: ASCII text yields one unit, two bytes, for each byte
// counted.
std::vector<uint16_t> sample_utf16(Sample kind, size_t bytes) {
  const std::string utf8 = sample_utf8(kind, bytes);
  std::vector<uint16_t> out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone gives the length, without validation, so phrases must be well-formed
    // UTF-8. For é, C3 A9, n is 2 and cp becomes 3 << 6 | 0x29 = 0xE9.
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    i += n;
    if (cp >= 0x10000) {
      // U+1F389 becomes D83C DF89.
      out.push_back(static_cast<uint16_t>(0xD800 | (cp - 0x10000) >> 10));
      out.push_back(static_cast<uint16_t>(0xDC00 | (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
  }
  return out;
}

}  // namespace bench
