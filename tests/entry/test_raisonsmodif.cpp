// Modification reasons: the history of ten reasons in Ste.ini, and the legal trail of a voucher
// transferred from another program (one question per session, the previous state copied).

#include "entry/colonnes.h"
#include "entry/lignes.h"
#include "entry/raisonsmodif.h"
#include "tests/entry/societe_ecritures.h"

#include <QHash>
#include <functional>
#include <gtest/gtest.h>

namespace {

using entry::TraceModifications;

// Exercises the history of modification reasons and the trail that changes to a transferred
// voucher leave in EcrituresModif and EcrEntModif. The history tests push reasons and read the
// list back, newest first. The trail tests follow one path: NouvellePiece opens a session,
// PrendCopies or PrendPiece keeps the state before a change, then a TraceModif call asks for the
// reason and writes the copy. The EcrRaisonModif window is answered by a handler that counts the
// questions and can run a hook in the middle of one. The order matters, since a copy must be taken
// before the data it protects changes.
class HistoriqueRaisons : public SocieteEcritures
{
protected:
    QStringList raisons() { return entry::RaisonsModifEcr(); }
    void donne(const QString& r) { entry::SetRaisonsModifEcrFichiers(entry::SectionRaisons, r); }
};

TEST_F(HistoriqueRaisons, VideSeulementPasDeRaison)
{
    // With no history the list holds a single choice, and "Autre raison" is not offered beside it.
    EXPECT_EQ(entry::GetRaisonsModifEcr(), QStringLiteral("Pas de raison"));
}

TEST_F(HistoriqueRaisons, UneRaisonConnueRemonteEtUneNouvellePrendLaTete)
{
    // Given in the order C, B, A, because the last reason given comes first in the list.
    for (const char* r : { "C", "B", "A" }) donne(QString::fromLatin1(r));
    // "Autre raison" is added when the choices are built; it is not stored, as the lists read
    // through raisons() below show.
    EXPECT_EQ(entry::GetRaisonsModifEcr(), QStringLiteral("A;B;C;Autre raison"));
    donne(QStringLiteral("B"));
    // B moves from second place to the head without being duplicated: A, B, C becomes B, A, C.
    EXPECT_EQ(raisons(), (QStringList { "B", "A", "C" }));
    donne(QStringLiteral("D"));
    EXPECT_EQ(raisons(), (QStringList { "D", "B", "A", "C" }));
}

TEST_F(HistoriqueRaisons, DixRaisonsAuPlus)
{
    // Counts down so that R0 ends at the head and R9, the first one given, at the tail.
    for (int i = 9; i >= 0; --i) donne(QStringLiteral("R%1").arg(i));
    // A known reason in a full list only moves, so the size stays ten and nothing is dropped.
    donne(QStringLiteral("R5"));
    EXPECT_EQ(raisons().size(), 10);
    EXPECT_EQ(raisons().first(), QStringLiteral("R5"));
    donne(QStringLiteral("Nouvelle"));
    EXPECT_EQ(raisons().size(), 10);
    EXPECT_EQ(raisons().first(), QStringLiteral("Nouvelle"));
    // The eleventh reason pushes out the tail. R5 would have been lost later than R9 in any case,
    // having just been moved up.
    EXPECT_FALSE(raisons().contains(QStringLiteral("R9")));
    EXPECT_TRUE(raisons().contains(QStringLiteral("R5")));
}

// The cells of a grid line.
class Cellules : public entry::CellulesLigne
{
public:
    // An id that was not set gives a default Variant, so a line with a debit leaves its credit
    // cell empty.
    vb::Variant cellule(const QString& id) const override { return m_c.value(id); }
    void fixe(const QString& id, const vb::Variant& v) override { m_c[id] = v; }

private:
    QHash<QString, vb::Variant> m_c;
};

// Prepares a voucher marked as transferred, the screen handler that answers the question, and an
// open trace session.
class Trace : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        m_entete = facture(vb::DateSerial(2008, 3, 3), &m_lignes);
        // The origin is set in the table as well as in the header in memory below, so that code
        // reading either one sees a transferred voucher.
        execute(QStringLiteral("UPDATE EcrEnt SET OrigineCreation = 'Transfert comptable' WHERE Piece = ")
            + QString::number(m_entete.Piece));
        m_entete.OrigineCreation = entry::OrigineTransfert;
        ecran->quandOuverture(QStringLiteral("EcrRaisonModif"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
            ++m_questions;
            // The hook runs before the reason is given, so whatever it does to the trace happens
            // while the question is still open.
            if (m_pendantLaQuestion) m_pendantLaQuestion();
            // The cast is made on a reference: a window of another type under this name would
            // throw instead of being ignored.
            dynamic_cast<entry::DemandeRaison&>(l).raison = QStringLiteral("Erreur de saisie");
            return true;
        });
        m_trace.NouvellePiece(QStringLiteral("SESSION1"));
    }
    // The cursor enters the grid line of stored line `i` (as `l` when given: a line changed since).
    void entre(int i, const entry::LigneEcriture* changee = nullptr)
    {
        const entry::LigneEcriture& l = changee ? *changee : m_lignes.at(i);
        Cellules c;
        c.fixe(entry::colonne::Ligne, l.Ligne);
        c.fixe(entry::colonne::Compte, l.Compte);
        c.fixe(entry::colonne::Ref, l.Reference);
        // The sign of Sens picks the column, as in the grid, where an amount stands under debit or
        // under credit but not both.
        c.fixe(vb::CDbl(l.Sens) > 0 ? entry::colonne::Debit : entry::colonne::Credit, vb::CDbl(l.Montant));
        c.fixe(entry::colonne::LibManu, l.LibManu);
        m_trace.PrendCopies(m_entete, c);
    }
    QString raisonLigne(const QString& ligne)
    {
        return vb::CStr(valeur(QStringLiteral("SELECT RaisonModif FROM EcrituresModif WHERE Ligne = '") + ligne + u'\''));
    }

    entry::EntetePiece m_entete;
    QList<entry::LigneEcriture> m_lignes;
    TraceModifications m_trace;
    // Tells a change traced silently under a reason already given from one that asked the user
    // again.
    int m_questions = 0;
    // What the window does while the user answers (the question lets its events run).
    std::function<void()> m_pendantLaQuestion;
};

TEST_F(Trace, UneLigneModifieeDeuxFoisUneQuestionEtUneLigneDeTrace)
{
    entry::LigneEcriture l = m_lignes.at(1);
    // The copies are taken from the stored line, before the local copy `l` is altered; taken
    // afterwards they would show no difference.
    entre(1);
    l.LibManu = QStringLiteral("Vente corrigée");
    EXPECT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    entre(1);
    l.LibManu = QStringLiteral("Vente corrigée encore");
    EXPECT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    // The second change belongs to the same session, so it reuses the reason and adds no row for
    // the line or the header.
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif")), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrEntModif")), 1);
    // The action's tag is put before the text the user gave.
    EXPECT_EQ(raisonLigne(vb::CStr(l.Ligne)), QStringLiteral("[MODIF_LIGNE]Erreur de saisie"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT UtilModif FROM EcrEntModif"))).left(5), QStringLiteral("01 - "));
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif WHERE DateDerModif Is Not Null")), 1);
}

// The line changed, written, entered again and changed again: its trail row still holds the line
// as it was before the first change, and the header's row the voucher's first state.
TEST_F(Trace, LaTraceGardeLEtatDAvantLePremierChangement)
{
    entry::LigneEcriture l = m_lignes.at(1);
    entre(1);
    l.LibManu = QStringLiteral("Vente corrigée");
    // The table already holds the new label when the trace is asked for, so the old one can come
    // only from the copies.
    execute(QStringLiteral("UPDATE Ecritures SET LibManu = 'Vente corrigée' WHERE Numero = ") + QString::number(l.Numero));
    ASSERT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    // Entering again with the changed line refreshes the copies with "Vente corrigée"; the
    // existing trail row must not take that value.
    entre(1, &l);
    m_trace.entete.LibPiece = QStringLiteral("Libellé changé entre-temps");
    l.LibManu = QStringLiteral("Vente corrigée encore");
    ASSERT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    EXPECT_EQ(m_questions, 1);
    ASSERT_EQ(nombre(QStringLiteral("EcrituresModif")), 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibManu FROM EcrituresModif"))), QStringLiteral("Ligne 706000"));
    // An empty label may come back as Null or as an empty string, and both mean the first state
    // was kept.
    EXPECT_TRUE(core::EstVide(valeur(QStringLiteral("SELECT LibPiece FROM EcrEntModif")))
        || vb::CStr(valeur(QStringLiteral("SELECT LibPiece FROM EcrEntModif"))).isEmpty());
}

TEST_F(Trace, UneLigneInchangeeNeLaissePasDeTraceMaisSonMontantDeviseSi)
{
    entry::LigneEcriture l = m_lignes.at(0);
    entre(0);
    // True means the change may go on, not that something was recorded: no question was asked
    // here.
    EXPECT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    EXPECT_EQ(m_questions, 0);
    // The currency amount is not among the cells set by entre(), yet a difference in it counts as
    // a change.
    l.devMontant = 150;
    EXPECT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif")), 1);
}

TEST_F(Trace, UneLigneRetireeEstToujoursTracee)
{
    entre(2);
    // The line is passed exactly as it was copied: for a removal the action alone is enough to
    // leave a trail.
    EXPECT_TRUE(m_trace.TraceModifLigne(m_lignes.at(2), entry::ActionSupprLigne));
    EXPECT_EQ(raisonLigne(vb::CStr(m_lignes.at(2).Ligne)), QStringLiteral("[SUPPR_LIGNE]Erreur de saisie"));
}

TEST_F(Trace, UnePieceSaisieIciNeDemandeRien)
{
    // Only the header in memory is cleared; the stored row keeps its origin. The header handed to
    // PrendCopies is thus what decides.
    m_entete.OrigineCreation = QString();
    entre(0);
    entry::LigneEcriture l = m_lignes.at(0);
    l.Compte = QStringLiteral("401000");
    EXPECT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    EXPECT_EQ(m_questions, 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEntModif")), 0);
}

TEST_F(Trace, UnePieceSupprimeeGardeSonEnteteEtSesLignes)
{
    // Header and lines must be copied before SupprimePiece, since the trail is written once the
    // voucher is gone.
    m_trace.PrendPiece(m_entete);
    ecran->reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(entry::SupprimePiece(m_entete.Piece));
    EXPECT_TRUE(m_trace.TraceModifPiece(entry::ActionSupprEntete));
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif")), 3);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT RaisonModif FROM EcrEntModif"))),
        QStringLiteral("[SUPPR_ENTETE]Erreur de saisie"));
    EXPECT_EQ(nombre(QStringLiteral("EcrEntModif WHERE DateDerModif Is Null AND DateCreation Is Null")), 1);
}

TEST_F(Trace, UnChangementDEnteteSeulEstTrace)
{
    entry::EntetePiece nouvelle = m_entete;
    // An identical header leaves no question, even though neither PrendCopies nor PrendPiece was
    // called first.
    EXPECT_TRUE(m_trace.TraceModifEntete(nouvelle));
    EXPECT_EQ(m_questions, 0);
    nouvelle.LibPiece = QStringLiteral("Facture corrigée");
    EXPECT_TRUE(m_trace.TraceModifEntete(nouvelle));
    EXPECT_EQ(m_questions, 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT RaisonModif FROM EcrEntModif"))),
        QStringLiteral("[MODIF_ENTETE]Erreur de saisie"));
}

// The question lets the window's events run: the focus coming back to the band prepares a new
// voucher (copies forgotten, a new session), back to the grid it takes the copies of another
// line. What is recorded stays what stood before the question, in the session of the change.
TEST_F(Trace, CeQueFaitLaFenetrePendantLaQuestionNeChangePasLaTrace)
{
    // Changes the session in the middle of the question, after the change has begun under
    // SESSION1.
    m_pendantLaQuestion = [this] { m_trace.NouvellePiece(QStringLiteral("SESSION2")); };
    m_trace.PrendPiece(m_entete);
    ecran->reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(entry::SupprimePiece(m_entete.Piece));
    EXPECT_TRUE(m_trace.TraceModifPiece(entry::ActionSupprEntete));
    EXPECT_EQ(nombre(QStringLiteral("EcrEntModif WHERE SessionModif = 'SESSION1' AND OrigineCreation = 'Transfert comptable'")), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif WHERE SessionModif = 'SESSION1'")), 3);
    EXPECT_EQ(m_trace.session, QStringLiteral("SESSION2")) << "the window's new session stands for what follows";

    // Empties both trails so that the count of one row further down concerns the second scenario
    // alone.
    execute(QStringLiteral("DELETE FROM EcrEntModif"));
    execute(QStringLiteral("DELETE FROM EcrituresModif"));
    const entry::EntetePiece autre = facture(vb::DateSerial(2008, 3, 4), &m_lignes);
    execute(QStringLiteral("UPDATE EcrEnt SET OrigineCreation = 'Transfert comptable' WHERE Piece = ")
        + QString::number(autre.Piece));
    m_entete = autre;
    m_entete.OrigineCreation = entry::OrigineTransfert;
    m_pendantLaQuestion = [this] { entre(0); };
    entre(1);
    entry::LigneEcriture l = m_lignes.at(1);
    l.LibManu = QStringLiteral("Vente corrigée");
    EXPECT_TRUE(m_trace.TraceModifLigne(l, entry::ActionModifLigne));
    EXPECT_EQ(nombre(QStringLiteral("EcrituresModif")), 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Ligne FROM EcrituresModif"))), vb::CStr(m_lignes.at(1).Ligne));
}

} // namespace
