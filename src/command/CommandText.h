#pragma once
// The small text operations the dispatcher applies to every command: the
// wrapper, the "||" chain, and the masking of typed keys in the log.
// Characters are UTF-8 code points, never bytes.
#include <string>
#include <string_view>

#include "command/CommandQueue.h"

namespace dw {

namespace cmdtext {

// Removes the first and the last character whatever they are; a text of
// one character (or none) stays as it is.
void StripWrapper(std::string& text);

// Cuts a chain at its first "||": the text keeps the part before it and the
// part after it goes, in double quotes, in front of the queue so that it runs
// next, carrying rewrites (the exec-table rewrites behind the text). Nothing
// happens to a text without "||".
void SplitChain(std::string& text, CommandQueue& queue, const RewriteCount& rewrites = {});

// Typed keys can be secrets, so a key's text is logged as "*": every part of
// a "||" chain that is one character long (a key released on a screen sends
// "ONBTNPRESS||" and the key). A number to dial is private as well: a part
// "dial_rozed;N" or "rozed_dial;N" (the verb in any case) is logged as
// "dial_rozed;*" (see MaskDialNumbers).
// For a wrapped text: the parts between the wrappers (or a text of one
// character altogether).
std::string MaskWrapped(std::string_view wrapped);
// For a text without its wrapper.
std::string MaskBare(std::string_view text);

// Only the numbers of the dialling verbs masked, every other character kept
// (the lines that show a text exactly as another program sent it). In each
// "||" part the verb may stand behind a wrapper ("-", a double quote), a
// repeat mark "!" or blanks; what follows its ";" up to the end of the part
// becomes "*", the closing wrapper of a wrapped text kept.
std::string MaskDialNumbers(std::string_view text);

// The byte length of the first character (1 for a byte that starts no valid
// UTF-8 sequence); 0 for an empty text.
size_t FirstCharLength(std::string_view text);

}  // namespace cmdtext
}  // namespace dw
