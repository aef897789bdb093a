#include "report/width.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <limits>

namespace velk {

std::uint32_t decode_char(std::string_view text, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t need;
  std::uint32_t cp;
  std::uint32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0xFFFD;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= text.size() || !is_utf8_continuation(text[i + k])) return 0xFFFD;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  length = need + 1;
  return cp;
}

namespace {

unsigned unicode_width(std::uint32_t cp) {
  UChar32 c = static_cast<UChar32>(cp);
  if (cp == 0x200B || (cp >= 0x1160 && cp <= 0x11FF)) return 0;
  switch (u_charType(c)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
      return 0;
    default:
      break;
  }
  if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return 0;
  int east_asian = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  if (east_asian == U_EA_WIDE || east_asian == U_EA_FULLWIDTH) return 2;
  return 1;
}

// The thread's break iterator of `type` (line or character), opened on first use. Opening one
// loads its rules and locale data, which takes longer than drawing a whole report, and a call
// with many errors fills a title and a help text for each; the iterator is only ever pointed at
// a new text, and no two users of one kind are alive at once.
UBreakIterator* thread_break_iterator(UBreakIteratorType type) {
  struct Iterators {
    UBreakIterator* line = nullptr;
    UBreakIterator* character = nullptr;
    ~Iterators() {
      if (line != nullptr) ubrk_close(line);
      if (character != nullptr) ubrk_close(character);
    }
  };
  thread_local Iterators iterators;
  UBreakIterator*& slot = type == UBRK_LINE ? iterators.line : iterators.character;
  if (slot == nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* opened = ubrk_open(type, "", nullptr, 0, &status);
    if (U_SUCCESS(status)) {
      slot = opened;
    } else if (opened != nullptr) {
      ubrk_close(opened);
    }
  }
  return slot;
}

// An ICU break iterator over a UTF-8 text; offsets it reports are byte offsets.
class Utf8Breaks {
 public:
  Utf8Breaks(UBreakIteratorType type, std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    utext_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    iterator_ = thread_break_iterator(type);
    if (iterator_ == nullptr) return;
    if (U_SUCCESS(status)) ubrk_setUText(iterator_, utext_, &status);
    ok_ = U_SUCCESS(status);
    if (ok_) ubrk_first(iterator_);
  }
  ~Utf8Breaks() {
    if (utext_ != nullptr) utext_close(utext_);
  }
  Utf8Breaks(const Utf8Breaks&) = delete;
  Utf8Breaks& operator=(const Utf8Breaks&) = delete;

  bool ok() const { return ok_; }
  // The next boundary after the current one, or -1 at the end.
  std::int64_t next() { return ok_ ? ubrk_next(iterator_) : -1; }

 private:
  UText* utext_ = nullptr;
  UBreakIterator* iterator_ = nullptr;
  bool ok_ = false;
};

// The width of one grapheme cluster: its characters' string widths, where the character that a
// zero-width joiner attaches takes no further room (an emoji sequence shows as one picture).
unsigned cluster_width(std::string_view cluster) {
  unsigned width = 0;
  bool after_joiner = false;
  for (std::size_t i = 0; i < cluster.size();) {
    std::size_t length;
    std::uint32_t cp = decode_char(cluster, i, length);
    if (cp == '\r' && i + 1 < cluster.size() && cluster[i + 1] == '\n') {
      // counts nothing: the pair is one break
    } else if (!after_joiner) {
      width += string_char_width(cp);
    }
    after_joiner = cp == 0x200D;
    i += length;
  }
  return width;
}

}  // namespace

unsigned char_width(std::uint32_t cp) {
  if (cp < 32 || (cp >= 127 && cp < 160)) return 0;
  if (cp < 127) return 1;
  return unicode_width(cp);
}

unsigned string_char_width(std::uint32_t cp) {
  if (cp < 161) return 1;
  return unicode_width(cp);
}

std::uint64_t string_width(std::string_view text) {
  std::uint64_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80 && text[i] != '\r') {
      width += 1;
      i += 1;
      continue;
    }
    std::size_t length;
    std::uint32_t cp = decode_char(text, i, length);
    bool cr_before_lf = cp == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (!cr_before_lf) width += string_char_width(cp);
    i += length;
  }
  return width;
}

std::uint64_t fill_width(std::string_view text) {
  std::uint64_t width = 0;
  bool in_escape = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    std::uint32_t cp = decode_char(text, i, length);
    if (in_escape) {
      if (cp == 'm') in_escape = false;
    } else if (cp == 0x1B) {
      in_escape = true;
    } else {
      width += char_width(cp);
    }
    i += length;
  }
  return width;
}

LineWidths::LineWidths(std::string_view text, unsigned tab_width) : text_(text) {
  if (tab_width == 0) tab_width = 1;
  bool ascii = true;
  bool special = false;
  for (char c : text) {
    ascii &= static_cast<unsigned char>(c) < 0x80;
    special |= c == '\t' || c == '\x1b';
  }
  if (ascii && !special) return;
  columns_.assign(text.size() + 1, 0);

  // Width of the cluster that begins at each cluster start; characters inside a cluster keep 0.
  Vec<std::uint32_t> cluster_widths;
  if (!ascii) {
    cluster_widths.assign(text.size() + 1, 0);
    Utf8Breaks clusters(UBRK_CHARACTER, text);
    std::size_t start = 0;
    if (clusters.ok()) {
      for (std::int64_t end = clusters.next(); end >= 0; end = clusters.next()) {
        auto stop = std::min(static_cast<std::size_t>(end), text.size());
        if (stop <= start) continue;
        cluster_widths[start] = cluster_width(text.substr(start, stop - start));
        start = stop;
      }
    }
    // Whatever the segmentation left (it cannot fail on a valid text) counts per character.
    for (std::size_t i = start; i < text.size();) {
      std::size_t length;
      cluster_widths[i] = string_char_width(decode_char(text, i, length));
      i += length;
    }
  }

  std::uint64_t total = 0;
  bool in_escape = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    std::uint32_t cp = decode_char(text, i, length);
    columns_[i] = static_cast<std::uint32_t>(total);
    std::uint64_t width;
    if (in_escape) {
      width = 0;
      if (cp == 'm') in_escape = false;
    } else if (cp == '\t') {
      width = tab_width - total % tab_width;
    } else if (cp == 0x1B) {
      width = 0;
      in_escape = true;
    } else {
      width = ascii ? 1 : cluster_widths[i];
    }
    total += width;
    for (std::size_t k = 1; k < length; ++k) columns_[i + k] = static_cast<std::uint32_t>(total);
    i += length;
  }
  columns_[text.size()] = static_cast<std::uint32_t>(total);
}

namespace {

struct Fragment {
  std::size_t start;     // first byte of the word
  std::size_t word_end;  // end of the word, before its trailing spaces
  std::size_t end;       // end of the trailing spaces
  std::uint64_t width;
  std::uint64_t space_width;
  bool hyphen_end;  // the word ends in a hyphen that it was split after
};

bool is_alphanumeric_at(std::string_view text, std::size_t i) {
  std::size_t length;
  return u_isalnum(static_cast<UChar32>(decode_char(text, i, length)));
}

bool is_alphanumeric_before(std::string_view text, std::size_t i) {
  std::size_t k = i;
  while (k > 0) {
    --k;
    if (!is_utf8_continuation(text[k])) break;
  }
  return k < i && is_alphanumeric_at(text, k);
}

void push_word(std::string_view line, std::size_t start, std::size_t end, Vec<Fragment>& out) {
  std::size_t word_end = end;
  while (word_end > start && line[word_end - 1] == ' ') --word_end;
  // Hyphens inside a word ("pre-release") are further break points; runs such as "--flag" are
  // not.
  std::size_t piece = start;
  for (std::size_t i = start; i + 1 < word_end; ++i) {
    if (line[i] != '-' || i == piece) continue;
    if (!is_alphanumeric_before(line, i) || !is_alphanumeric_at(line, i + 1)) continue;
    std::string_view word = line.substr(piece, i + 1 - piece);
    out.push_back({piece, i + 1, i + 1, fill_width(word), 0, true});
    piece = i + 1;
  }
  std::string_view word = line.substr(piece, word_end - piece);
  out.push_back({piece, word_end, end, fill_width(word), end - word_end, false});
}

Vec<Fragment> find_words(std::string_view line) {
  Vec<Fragment> words;
  if (line.empty()) return words;
  std::size_t start = 0;
  Utf8Breaks breaks(UBRK_LINE, line);
  if (breaks.ok()) {
    for (std::int64_t next = breaks.next(); next >= 0; next = breaks.next()) {
      auto at = static_cast<std::size_t>(next);
      if (at >= line.size()) break;
      if (at <= start) continue;
      // Breaks after hyphens are decided by the hyphen rule of `push_word`.
      if (line[at - 1] == '-') continue;
      if (at >= 2 && line.substr(at - 2, 2) == "\xC2\xAD") continue;
      push_word(line, start, at, words);
      start = at;
    }
  }
  push_word(line, start, line.size(), words);
  return words;
}

// Cuts words wider than a line into pieces that fit, at character boundaries.
Vec<Fragment> break_long_words(std::string_view line, const Vec<Fragment>& words,
                               std::uint64_t line_width) {
  Vec<Fragment> out;
  out.reserve(words.size());
  for (const Fragment& word : words) {
    if (word.width <= line_width) {
      out.push_back(word);
      continue;
    }
    std::size_t piece = word.start;
    std::uint64_t width = 0;
    bool in_escape = false;
    for (std::size_t i = word.start; i < word.word_end;) {
      std::size_t length;
      std::uint32_t cp = decode_char(line, i, length);
      unsigned w = 0;
      if (in_escape) {
        if (cp == 'm') in_escape = false;
      } else if (cp == 0x1B) {
        in_escape = true;
      } else {
        w = char_width(cp);
      }
      if (width + w > line_width && i > piece) {
        out.push_back({piece, i, i, width, 0, false});
        piece = i;
        width = 0;
      }
      width += w;
      i += length;
    }
    out.push_back({piece, word.word_end, word.end, width, word.space_width, word.hyphen_end});
  }
  return out;
}

constexpr std::int64_t kLinePenalty = 1000;
constexpr std::int64_t kOverflowPenalty = 2500;
constexpr std::int64_t kShortLastLineFraction = 4;
constexpr std::int64_t kShortLastLinePenalty = 25;
constexpr std::int64_t kHyphenPenalty = 25;
// A line that overflows by more than this many columns never beats a break: the overflow alone
// costs more than an extra line with the widest possible gap at any width used here.
constexpr std::uint64_t kOverflowSearch = 8;

// Chooses where lines start: returns the index of the first fragment of each line.
Vec<std::size_t> optimal_breaks(const Vec<Fragment>& words, std::uint64_t first_width,
                                std::uint64_t later_width) {
  const std::size_t n = words.size();
  Vec<std::uint64_t> prefix(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    prefix[k + 1] = prefix[k] + words[k].width + words[k].space_width;
  }
  constexpr std::int64_t kInfinity = std::numeric_limits<std::int64_t>::max() / 4;
  Vec<std::int64_t> best(n + 1, kInfinity);
  Vec<std::size_t> from(n + 1, 0);
  best[0] = 0;
  for (std::size_t j = 1; j <= n; ++j) {
    for (std::size_t i = j; i-- > 0;) {
      std::uint64_t line = prefix[j] - prefix[i] - words[j - 1].space_width;
      std::uint64_t target = i == 0 ? first_width : later_width;
      if (i + 1 < j && line > target + kOverflowSearch) break;
      std::int64_t cost = best[i] + kLinePenalty;
      auto line_signed = static_cast<std::int64_t>(line);
      auto target_signed = static_cast<std::int64_t>(target);
      if (line > target) {
        cost += kOverflowPenalty * (line_signed - target_signed);
      } else if (j < n) {
        std::int64_t gap = target_signed - line_signed;
        cost += gap * gap;
      } else if (i + 1 == j && line_signed < target_signed / kShortLastLineFraction) {
        cost += kShortLastLinePenalty;
      }
      if (words[j - 1].hyphen_end) cost += kHyphenPenalty;
      if (cost <= best[j]) {
        best[j] = cost;
        from[j] = i;
      }
    }
  }
  Vec<std::size_t> starts;
  for (std::size_t j = n; j > 0; j = from[j]) starts.push_back(from[j]);
  std::reverse(starts.begin(), starts.end());
  return starts;
}

}  // namespace

String fill_text(std::string_view text, std::size_t width, std::string_view first_indent,
                 std::string_view later_indent) {
  String out;
  bool any_line = false;
  auto begin_line = [&]() -> std::string_view {
    if (any_line) out += '\n';
    std::string_view indent = any_line ? later_indent : first_indent;
    any_line = true;
    out += indent;
    return indent;
  };
  auto available = [&](std::string_view indent) -> std::uint64_t {
    std::uint64_t used = fill_width(indent);
    return used >= width ? 1 : width - used;
  };

  std::size_t piece_start = 0;
  while (true) {
    std::size_t newline = text.find('\n', piece_start);
    std::string_view line =
        text.substr(piece_start, newline == std::string_view::npos ? std::string_view::npos
                                                                   : newline - piece_start);
    std::uint64_t first_width = available(any_line ? later_indent : first_indent);
    std::uint64_t later_width = available(later_indent);
    Vec<Fragment> words = break_long_words(line, find_words(line), later_width);
    if (words.empty()) {
      begin_line();
    } else {
      Vec<std::size_t> starts = optimal_breaks(words, first_width, later_width);
      for (std::size_t s = 0; s < starts.size(); ++s) {
        std::size_t first = starts[s];
        std::size_t last = s + 1 < starts.size() ? starts[s + 1] - 1 : words.size() - 1;
        begin_line();
        out += line.substr(words[first].start, words[last].word_end - words[first].start);
      }
    }
    if (newline == std::string_view::npos) break;
    piece_start = newline + 1;
  }
  return out;
}

}  // namespace velk
