#pragma once
// The page order of a wizard: its pages 0 to the last, the one shown and the one shown before it
// (the one the move started from). A move goes one page on or back, or straight to a page; a page
// the wizard's rule skips (asked at every move, since what a page offers may depend on what the
// pages before it chose) is passed over in the direction of the move. The window shows the page
// it is given and decides its buttons; what the pages check and run stays with their own logic.
// A wizard whose checks on leaving a page run once the page has changed (they read the page asked
// for) and may keep the page where it was moves in two steps: `tente`, then `confirme` when the
// checks pass (the skip rule asked only then, since the checks may change what it depends on) or
// `annuleDernierMouvement` when they do not.

#include <functional>

namespace dialogs {

class OrdrePages
{
public:
    explicit OrdrePages(int derniere);

    // The rule "skip this page"; none: every page is shown. The first and the last pages are
    // never skipped.
    std::function<bool(int page)> Saute;

    int courante() const { return m_courante; }
    int precedente() const { return m_precedente; }
    int derniere() const { return m_derniere; }
    bool premiere() const { return m_courante == 0; }

    // Back to the first page, as the window opens (no page before it).
    void recommence();
    // One page back; false (nothing done) on the first page.
    bool recule();
    // One page on; false (nothing done) on the last page.
    bool avance();
    // Straight to `page` (bounded to the pages), a skipped page passed over in the direction
    // of the move.
    void va(int page);

    // Straight to `page` (bounded to the pages) without asking the skip rule: the page asked for,
    // until the move is confirmed or undone.
    void tente(int page);
    // The page reached passed over while the rule skips it, in the direction of the last move.
    void confirme();
    // The page shown and the one before put back as they were before the last move (the move
    // started, confirmed or not); nothing when no move is left to undo.
    void annuleDernierMouvement();

private:
    int m_derniere;
    int m_courante = 0;
    int m_precedente = 0;
    // Before the last move, while it can be undone.
    bool m_annulable = false;
    int m_couranteAvant = 0;
    int m_precedenteAvant = 0;
};

} // namespace dialogs
