/*
 * Completes the postcode and town fields of an address by index seeks on one recordset kept in
 * core::base(). Building an Adresse opens that recordset if the file is there, and the handlers
 * test disponible() before they seek. Leaving the postcode seeks its town, each change of the town
 * text seeks a town that begins with it, and leaving the town adds the pair or fills in the
 * postcode. The handlers share the recordset's current index and row, so a value must be read
 * right after the seek that found it.
 */
#include "accounts/cedex.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QFileInfo>

namespace accounts {

namespace {

    const QString kTable = QStringLiteral("Cedex");
    const QString kCP = QStringLiteral("CP");
    const QString kVille = QStringLiteral("Ville");
    const QString kCPVille = QStringLiteral("CPVille");
    constexpr int ToucheRetour = 8;
    constexpr int ToucheSuppr = 46;

    // Opens the postcode file once for the whole program; false when there is none.
    bool ouvreCedex()
    {
        core::EtatBase& b = core::base();
        if (!b.RsCedex.isNothing()) return true;
        const QString chemin = win::cheminLinux(core::programme().RepDonnees + BaseCedex);
        // With no file, RsCedex stays Nothing, so the next Adresse built tries again and finds a
        // file put there in the meantime.
        if (!QFileInfo::exists(chemin)) return false;
        b.DbCedex = core::OuvreBase(chemin);
        b.RsCedex = core::OuvreRecordsetTable(b.DbCedex, kTable, dao::dbOpenTable, kCP);
        b.RsCedex.setLockEdits(false);
        return true;
    }

    dao::Recordset& cedex() { return core::base().RsCedex; }

    bool cherche(const QString& index, const QString& comparaison, const QList<vb::Variant>& cles)
    {
        dao::Recordset& rs = cedex();
        // The seek runs on the current index, so the index has to be right before ChercheCle is
        // called; it is left alone when it already is.
        if (rs.Index().compare(index, Qt::CaseInsensitive) != 0) rs.setIndex(index);
        return core::ChercheCle(rs, comparaison, cles);
    }

    // True when the town found begins, without regard to case, with the `longueur` first
    // characters typed.
    bool commencePar(const QString& trouvee, const QString& tapee, int longueur)
    {
        // A ">=" seek stops at the first row not below the key, which may be a quite different
        // town; this test rejects it. With "par" and 3, "PARIS" is cut to "PAR" and passes.
        return trouvee.left(longueur).toUpper() == tapee.toUpper();
    }

    // Cuts a text to the size of its field before it is stored; a size of 0 counts as no limit. In
    // a town field of 38 characters, a town of 45 keeps its first 38.
    QString coupe(const QString& t, const QString& champ)
    {
        const int taille = cedex()(champ).Size();
        return taille > 0 ? t.left(taille) : t;
    }

} // namespace

core::schema::Table tableCedex()
{
    using namespace core::schema;
    Table t(kTable, QStringLiteral("accounts"));
    t.champs = {
        core::schema::texte(kCP, 10).videPermis(),
        core::schema::texte(kVille, 38).videPermis(),
    };
    // CPVille joins both columns so that one seek can take a postcode and the start of a town. The
    // index names must stay those that cherche is given.
    t.index = {
        indexSur(kCP, kCP),
        indexSur(kVille, kVille),
        indexSur(kCPVille, QStringLiteral("CP;Ville")),
    };
    return t;
}

Adresse::Adresse()
{
    ouvreCedex();
}

bool Adresse::disponible() const
{
    return !cedex().isNothing();
}

void Adresse::ecritVille(ChampSaisi& ville, const QString& t)
{
    // The write can raise VilleChange at once; with m_garde up that call returns before it seeks,
    // so a completion cannot start another one.
    m_garde = true;
    ville.setText(t);
    m_garde = false;
}

void Adresse::CPLostFocus(ChampSaisi& cp, ChampSaisi& ville)
{
    // Only a changed postcode rewrites the town, so passing through the field leaves a town
    // entered by hand as it is.
    if (disponible() && cp.Text() != cp.ValeurGotFocus()) {
        if (cherche(kCP, QStringLiteral("="), { cp.Text() })) {
            ecritVille(ville, core::TexteOuVide(cedex()(kVille).Value()));
            m_completion = true;
        } else {
            ecritVille(ville, QString());
            // Set after the write, because VilleChange turns completion on when the text is empty.
            // The next change then only turns it on again, without a seek.
            m_completion = false;
        }
        core::ecran().DoEvents();
        ville.Selectionne(0);
    }
    m_compteur = -1;
    m_parObjet = false;
}

void Adresse::PrKeyDown(int KeyCode)
{
    // Completing after an erasure would put back the characters just removed. The flag holds for
    // one change: VilleChange raises it again, so this call must come before that change.
    if (KeyCode == ToucheRetour || KeyCode == ToucheSuppr) m_completion = false;
}

void Adresse::VilleChange(ChampSaisi& cp, ChampSaisi& ville)
{
    const QString tapee = ville.Text();
    if (tapee.isEmpty()) {
        m_compteur = -1;
        m_completion = true;
    }
    if (!m_completion) {
        m_completion = true;
        m_parObjet = false;
        return;
    }
    // While m_parObjet is up the text holds more than was typed, so the length already noted is
    // kept; otherwise the whole text counts as typed.
    if (!m_parObjet) m_longueurTapee = tapee.size();
    if (m_garde) return;
    // Completion starts at the third character. With no postcode, "par" can find "PARIS"; the town
    // is written whole and selected from position 3, so the next key replaces "IS".
    if (m_longueurTapee > 2 && disponible()) {
        const QString debut = tapee.left(m_longueurTapee);
        if (cp.Text().isEmpty()) {
            if (cherche(kVille, QStringLiteral(">="), { debut })
                && commencePar(core::TexteOuVide(cedex()(kVille).Value()), debut, m_longueurTapee)) {
                core::ecran().DoEvents();
                // Raised before the write so that the change it raises keeps m_longueurTapee,
                // which Selectionne needs just after.
                m_parObjet = true;
                ecritVille(ville, core::TexteOuVide(cedex()(kVille).Value()));
                ville.Selectionne(m_longueurTapee);
            }
        } else {
            if (cherche(kCPVille, QStringLiteral(">="), { cp.Text(), debut })
                && commencePar(core::TexteOuVide(cedex()(kVille).Value()), debut, m_longueurTapee)) {
                m_parObjet = true;
                ecritVille(ville, core::TexteOuVide(cedex()(kVille).Value()));
                core::ecran().DoEvents();
                ++m_compteur;
                // From what was typed: the next character replaces the completed part.
                ville.Selectionne(m_longueurTapee);
            }
            m_longueurTapee = 0;
        }
    }
    m_parObjet = false;
}

void Adresse::VilleLostFocus(ChampSaisi& cp, ChampSaisi& ville)
{
    const bool demande = m_prAffMessage;
    m_completion = true;
    const QString v = ville.Text();
    const QString c = cp.Text();
    if (disponible()) {
        if (!v.isEmpty() && !c.isEmpty()) {
            // An unchanged town is not sought, so leaving the field of an old address whose pair
            // is not in the table asks nothing and adds nothing.
            if (v != ville.ValeurGotFocus() && !cherche(kCPVille, QStringLiteral("="), { c, v })) {
                const bool cree = !demande
                    || core::MsgBoite(QStringLiteral("?#Confirmez-vous la création de la ville@") + v
                               + QStringLiteral(" pour le code postal ") + c + QStringLiteral(" ?"),
                           QStringLiteral("Saisie d'un code postal"), QStringLiteral("&Oui;+-&Non"))
                        == 1;
                if (cree) {
                    dao::Recordset& rs = cedex();
                    rs.AddNew();
                    rs(kCP) = coupe(c, kCP);
                    rs(kVille) = coupe(v, kVille);
                    core::MajEnregistrement(rs);
                }
            }
        } else if (!v.isEmpty() && cherche(kVille, QStringLiteral("="), { v })) {
            // Reached when the town is filled and the postcode empty. A town with several
            // postcodes gets the one of the row found.
            cp.setText(core::TexteOuVide(cedex()(kCP).Value()));
        }
    }
    m_compteur = -1;
    m_parObjet = false;
}

} // namespace accounts
