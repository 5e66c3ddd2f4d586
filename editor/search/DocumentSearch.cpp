#include "DocumentSearch.h"

#include "ColorSetting.h"
#include "ContentSearch.h"
#include "DocumentWindow.h"
#include "EditorFrame.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "SearchState.h"
#include "SettingsStore.h"
#include "TextContent.h"

namespace {

// The selection of a text box, put back when a whole-text command is done.
class KeptSelection {
public:
    explicit KeptSelection(RichTextBox& box)
        : m_box(box), m_start(box.SelStart()), m_length(box.SelLength()) {}
    ~KeptSelection() {
        m_box.setSelStart(m_start);
        m_box.setSelLength(m_length);
    }

private:
    RichTextBox& m_box;
    int m_start;
    int m_length;
};

void selectAll(RichTextBox& box) {
    box.setSelStart(0);
    box.setSelLength(box.TextLen());
}

// Puts the replacement in place of the selection; returns where it went.
std::pair<int, int> putReplacement(RichTextBox& box, const QString& replacement) {
    const int start = box.SelStart();
    box.setSelText(replacement);
    return {start, box.SelStart()};
}

// Where Replace and Replace All look after putting the replacement at
// [start, end): from one past ReplacePos, or right after the replacement when
// it took the place of that hit. The replacement itself is never searched: a
// search that would pass over it looks before it, then after it.
struct SearchSpans {
    int before = 0;
    int beforeEnd = 0; // [before, beforeEnd): empty unless the search starts before the replacement
    int after = 0;     // then from here to the end
};

SearchSpans spansAfterReplacement(int replacePos, int start, int end) {
    const int from = start == replacePos ? end : replacePos + 1;
    if (from >= end || start == end)
        return {0, 0, from};
    if (from < start)
        return {from, start, end};
    return {0, 0, end};
}

// Hits as the text box counts its positions.
QList<int> positions(const QList<qint64>& hits) {
    return QList<int>(hits.begin(), hits.end());
}

Qt::CaseSensitivity caseOf(int options) {
    return (options & RichTextBox::rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// True when the selection is an occurrence of the search text under the
// options: only then do Replace and Replace All put the replacement there.
bool selectionIsHit(const RichTextBox& box, const QString& findText, int options) {
    return box.SelLength() == findText.size() &&
           ContentSearch::isHit(box.snapshot(), box.SelStart(), findText, caseOf(options),
                                options & RichTextBox::rtfWholeWord);
}

} // namespace

namespace DocumentSearch {

bool findNext(RichTextBox& box, SearchState& state, QWidget* parent) {
    const QString& needle = state.FindText;
    const int caret = box.SelStart();
    const bool same = caret == state.LastFindStart;
    const int p = (same && !state.FindTextChanged) ? caret + 1 : caret;
    const Qt::CaseSensitivity cs = state.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = state.WholeWord != 0;
    // Down looks at starts from p on; up at starts from p - 2 back to 0.
    const qint64 hit = state.FindDirection == 1
                           ? ContentSearch::next(box.snapshot(), needle, p, cs, wholeWord)
                           : ContentSearch::previous(box.snapshot(), needle, p - 2, cs, wholeWord);
    if (hit >= 0) {
        box.setSelStart(int(hit));
        box.setSelLength(int(needle.size()));
    } else {
        platform::messageBox(parent,
                             QStringLiteral("Quillo has finiched searching the document. No more "
                                            "occurrences of \"") +
                                 needle + QStringLiteral("\" found."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    }
    state.LastFindStart = box.SelStart();
    state.FindTextChanged = false;
    return hit >= 0;
}

int replace(RichTextBox& box, const QString& findText, const QString& replacement, int options,
            int replacePos) {
    if (!selectionIsHit(box, findText, options))
        return box.Find(findText, replacePos + 1, -1, options);
    const auto [start, end] = putReplacement(box, replacement);
    const SearchSpans spans = spansAfterReplacement(replacePos, start, end);
    if (spans.before < spans.beforeEnd) {
        const int hit = box.Find(findText, spans.before, spans.beforeEnd, options);
        if (hit >= 0)
            return hit;
    }
    return box.Find(findText, spans.after, -1, options);
}

int replaceAll(RichTextBox& box, const QString& findText, const QString& replacement, int options,
               int replacePos) {
    SearchSpans spans{0, 0, replacePos + 1};
    if (selectionIsHit(box, findText, options)) {
        const auto [start, end] = putReplacement(box, replacement);
        spans = spansAfterReplacement(replacePos, start, end);
    }
    const TextContent text = box.snapshot();
    const Qt::CaseSensitivity cs = caseOf(options);
    const bool wholeWord = options & RichTextBox::rtfWholeWord;
    // Every search goes on after the text just put in, so the hits are the
    // occurrences one after another outside the replacement: all of them are
    // replaced in one edit.
    QList<qint64> hits =
        ContentSearch::allApart(text, findText, spans.before, spans.beforeEnd, cs, wholeWord);
    hits += ContentSearch::allApart(text, findText, spans.after, text.length(), cs, wholeWord);
    box.ReplaceRanges(positions(hits), int(findText.size()), replacement);
    return -1;
}

int mark(RichTextBox& box, const QString& text) {
    KeptSelection kept(box);
    const QList<int> hits = positions(ContentSearch::all(box.snapshot(), text, Qt::CaseSensitive));
    box.ColorRanges(hits, int(text.size()), QColor(255, 0, 0));
    return int(hits.size());
}

void unmarkAll(RichTextBox& box) {
    KeptSelection kept(box);
    const QString section = QStringLiteral("Colors");
    box.setBackColor(ColorSetting::toColor(SettingsStore::read(section, QStringLiteral("TextBack")),
                                           QColor(255, 255, 255)));
    if (box.fileType() == RichTextBox::rtfRTF) {
        box.RestoreColors();
        return;
    }
    // Plain text has one colour: the setting's.
    box.editAsOneChange([&] {
        box.RestoreColors();
        selectAll(box);
        box.setSelColor(ColorSetting::toColor(
            SettingsStore::read(section, QStringLiteral("TextColor")), Qt::black));
    });
}

} // namespace DocumentSearch

void FindInActiveDocument() {
    EditorFrame* main = EditorFrame::instance();
    DocumentWindow* document = main ? main->activeDocument() : nullptr;
    if (!document || SearchState::current().FindText.isEmpty())
        return;
    DocumentSearch::findNext(*document->Text1, SearchState::current(), main);
}
