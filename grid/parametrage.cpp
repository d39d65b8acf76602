// Stored layouts: the arrangements of a grid (its columns, their widths and order, the complement
// fields, the window's and the picture's sizes), several named ones per grid key, kept in table
// SysScroll of the open company. The grid applies the default one at set-up, writes every
// change back into the one in use, and can go back to the arrangement its host built.
//
// Every row is written alone, through the access layer and its lock retry, with optimistic
// locking: two workstations storing layouts of one key never rewrite each other's rows.

#include "grid/complement.h"
#include "grid/interne.h"
#include "grid/scroll.h"

#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/schema.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"

#include <limits>

namespace grid {

namespace {

    const QString kTable = QStringLiteral("SysScroll");
    const QString kSep = QStringLiteral("//");
    // What the engine reports for a table that does not exist.
    constexpr int ErrObjetIntrouvable = 3011;
    constexpr int ErrTableIntrouvable = 3078;

    // The texts of a "//" list, the list trimmed first; a text without "//" after it ends the list.
    QStringList entrees(const QString& liste)
    {
        // Each text needs its closing separator: "A//B//C" gives A and B, and C is dropped.
        QStringList r;
        const QString l = liste.trimmed();
        for (int debut = 0;;) {
            const int p = l.indexOf(kSep, debut);
            if (p < 0) break;
            r.append(l.mid(debut, p - debut));
            debut = p + kSep.size();
        }
        return r;
    }

    // The numbers of an environment, as 16-bit integers; empty when the text holds fewer than
    // five numbers or a number a 16-bit integer cannot hold (such a size cannot be applied).
    QList<int> nombresEnvironnement(const QString& environnement)
    {
        const QStringList t = environnement.trimmed().split(kSep);
        // The first five numbers are the window's height and width, the picture's height and
        // width, and its usable width; a sixth, the picture's top, is optional.
        if (t.size() < 5) return {};
        QList<int> r;
        for (const QString& n : t) {
            const double v = core::ValNum(n);
            // One number out of range discards the whole text: "400//600//300//40000//0" gives an
            // empty list, and the caller then leaves all sizes alone.
            if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max()) return {};
            r.append(vb::CInt(v));
        }
        return r;
    }

    bool memeCle(const vb::Variant& a, const QString& b)
    {
        // Null and Empty compare as "", and case is ignored.
        return texteDe(a).compare(b, Qt::CaseInsensitive) == 0;
    }

    // A list as a row stores it: an empty list is a single blank.
    QString listeStockee(const QString& liste)
    {
        return liste.isEmpty() ? QStringLiteral(" ") : liste;
    }

    const QString kQuestionResolution = QStringLiteral(
        "?@Les dimensions de votre masque de saisie ont été configurées@sur une résolution d'écran plus "
        "importante que la résolution@actuelle, ce qui peut entrainer une gêne visuelle (totalité du@masque "
        "non visible à l'écran).@Nous vous conseillons de rétablir le dimensionnement standard@(les "
        "modifications des colonnes ne pourront cependant pas être conservées).@@Désirez-vous appliquer les "
        "modifications?");

} // namespace

// ---------------------------------------------------------------- lists

QString Scroll::ListeGrille() const
{
    // The list follows the order of the columns, so it stores their arrangement as well as their
    // widths: "CODE@900//NOM@2400//". Columns of width 0 are left out.
    QString r;
    for (const auto& c : m_colonnes)
        if (c->Largeur != 0 && (c->Localisation & (localisation::Grille | localisation::ListeGrille)))
            r += c->Identifiant + QLatin1Char('@') + QString::number(c->Largeur) + kSep;
    return r;
}

QString Scroll::ListeComplement() const
{
    // Identifiers only, without widths; picture columns are never part of the complement.
    QString r;
    for (const auto& c : m_colonnes)
        if (c->Largeur != 0 && (c->Localisation & localisation::Complement) && !(c->Style & stylecol::Image))
            r += c->Identifiant + kSep;
    return r;
}

void Scroll::ActualiseZoneComplement()
{
    m_champsComplCourant = ListeComplement();
}

void Scroll::ComplAReactiver()
{
    m_complementAutorise = true;
    fermeComplement();
}

void Scroll::fermeComplement()
{
    // The complement window is built anew at each opening: nothing of it outlives a layout.
}

void Scroll::ActiveComplement(const QString& identifiant)
{
    // The window works on copies of the line's values, and nothing is written to the line before
    // it closes. m_complementActif stops a second opening while it is shown.
    if (!(m_style & style::Complement) || m_complementActif || !m_ecran) return;
    Complement c;
    c.hote = m_hote;
    c.nomScroll = m_nomScroll;
    // The list is copied but its pointers are shared: the window and the grid work on the same
    // column objects.
    c.colonnes = m_colonnes;
    c.champsCompl = m_champsComplCourant;
    c.style = m_style;
    c.saisie = m_saisie;
    c.cours = m_cours;
    c.tauxInverse = m_tauxInverse;
    c.identifiantDemande = identifiant;
    c.ligne = m_curLig;
    c.libelleParNumero = m_libelleParNumero;
    // Past the filled lines a recordset has nothing to read, so the values are passed only for a
    // filled line or a grid held in memory.
    if (m_curLig >= 1 && (m_curLig <= m_curMaxLigne || memoire()))
        for (const auto& col : m_colonnes) {
            if (col->Largeur == 0 || (col->Style & stylecol::Image)) continue;
            c.identifiants.append(col->Identifiant);
            c.valeurs.append(litDonnee(m_curLig, col->Identifiant));
        }
    if (!c.construit()) {
        core::MsgBoite(c.message, QStringLiteral("Complément"));
        return;
    }
    m_complementActif = true;
    // This points to a local object, valid only while OuvreFenetre waits. It lets Curcol reach the
    // open window, and must be cleared as soon as the wait ends.
    m_complementOuvert = &c;
    const bool ouvert = core::ecran().OuvreFenetre(c, core::OuvertureModale);
    m_complementOuvert = nullptr;
    m_complementActif = false;
    // Handled before the test on validation: a change to the list of fields is kept even when the
    // user gives up the values.
    if (c.listeChangee) {
        m_champsComplCourant = c.champsCompl;
        m_ecran->activeBoutonComplement(!m_champsComplCourant.isEmpty());
    }
    m_complementAutorise = false;
    if (!ouvert || !c.modifie) return;
    // The values go to the line that is current after the window closes.
    for (const auto& [id, valeur] : c.donnees) ecritDonneeIdentifiant(m_curLig, id, valeur);
}

QString Scroll::environnementCourant(bool hautPicture) const
{
    // Usable width: the inside of the picture less the scroll bar when there is one.
    const int utile = m_ecran->scaleWidth(Cible::Lignes) - (m_barre ? m_ecran->largeurBarre() : 0);
    QStringList n { QString::number(m_ecran->hauteurFenetre()), QString::number(m_ecran->largeurFenetre()),
        QString::number(m_ecran->hauteur(Cible::Lignes)), QString::number(m_ecran->largeur(Cible::Lignes)),
        QString::number(static_cast<short>(utile)) };
    if (hautPicture) n.append(QString::number(m_ecran->haut()));
    return n.join(kSep);
}

// ---------------------------------------------------------------- the table

dao::Recordset Scroll::ouvreSysScroll(const QString& index)
{
    dao::Database& db = core::base().DbDossier;
    dao::Recordset rs;
    // The table is created the first time it is needed, then opened again. Any error other than a
    // missing table goes up to the caller.
    try {
        rs = core::OuvreRecordsetTable(db, kTable);
    } catch (const vb::Erreur& e) {
        if (e.numero() != ErrObjetIntrouvable && e.numero() != ErrTableIntrouvable) throw;
        core::schema::CreeSysScroll();
        rs = core::OuvreRecordsetTable(db, kTable);
    }
    // Optimistic locking: the row is locked only while it is being updated, not from Edit onwards.
    rs.setLockEdits(false);
    if (!index.isEmpty()) rs.setIndex(index);
    return rs;
}

bool Scroll::appartientACle(dao::Recordset& rs) const
{
    // A ">=" search may stop on the first row of the next key, so finding a row is not enough: its
    // TypeVue must be compared as well.
    return !rs.NoMatch() && !rs.Eof() && memeCle(rs(QStringLiteral("TypeVue")).Value(), m_typeParametrage);
}

// ---------------------------------------------------------------- A. choice at set-up

void Scroll::choisitParametrage()
{
    // A grid without a key, or without an open company, keeps its host's arrangement: a layout
    // stored under an empty key would be applied to every other grid without one.
    if (m_typeParametrage.isEmpty() || core::base().DbDossier.isNothing()) return;
    dao::Recordset rs;
    try {
        // When the table can be neither opened nor created, the grid simply keeps its host's
        // arrangement.
        rs = ouvreSysScroll(QStringLiteral("TypeVue"));
    } catch (const vb::Erreur&) {
        return;
    }
    try {
        // The empty name sorts before the others, so this reaches the first row of the key, if it
        // has one.
        rs.Seek(QStringLiteral(">="), m_typeParametrage, QString());
        if (!appartientACle(rs)) {
            // First use of this key: the arrangement the host built becomes its unnamed, default
            // row, so there is always something to come back to and to compare with.
            rs.AddNew();
            rs(QStringLiteral("TypeVue")) = m_typeParametrage;
            rs(QStringLiteral("Nom")) = QString();
            rs(QStringLiteral("Modifiable")) = false;
            rs(QStringLiteral("Défaut")) = true;
            rs(QStringLiteral("Environnement")) = environnementCourant();
            // When m_parametrageGere is set, columns are built from a layout's lists, so the
            // host's original lists are stored rather than ones read back from m_colonnes.
            rs(QStringLiteral("ChampsScroll")) = listeStockee(m_parametrageGere ? m_listeColOrigine : ListeGrille());
            rs(QStringLiteral("ChampsCompl")) = listeStockee(m_parametrageGere ? m_listeComplOrigine : ListeComplement());
            core::MajEnregistrement(rs);
        }
    } catch (const vb::Erreur&) {
    }
    // Tried even when the creation above failed. Takes the row marked as default, or failing that
    // the first row of the key.
    try {
        rs.setIndex(QStringLiteral("Défaut"));
        rs.Seek(QStringLiteral("="), m_typeParametrage, true);
        if (rs.NoMatch()) {
            rs.setIndex(QStringLiteral("TypeVue"));
            rs.Seek(QStringLiteral(">="), m_typeParametrage, QString());
        }
        if (appartientACle(rs)) litParametrage(rs);
    } catch (const vb::Erreur&) {
    }
    core::FermeRecordset(rs);
}

void Scroll::litParametrage(dao::Recordset& rs)
{
    const QString environnement = texteDe(core::ValeurChamp(rs, QStringLiteral("Environnement")));
    const QString champs = texteDe(core::ValeurChamp(rs, QStringLiteral("ChampsScroll")));
    const QString complement = texteDe(core::ValeurChamp(rs, QStringLiteral("ChampsCompl")));
    const long id = vb::CLng(rs(QStringLiteral("ID")).Value());
    appliqueParametrage(environnement, champs, complement);
    // Set last: if applying throws, the former identity stays, and during ParamCharge the host
    // still sees the former one.
    m_idParametrage = id;
}

// ---------------------------------------------------------------- B. applying

void Scroll::appliqueParametrage(QString environnement, QString champsScroll, QString champsCompl)
{
    m_parametrageEnCours = true;
    // The destructor lowers the flag on all ways out, exceptions included.
    struct Fin
    {
        bool& drapeau;
        ~Fin() { drapeau = false; }
    } fin { m_parametrageEnCours };
    // Trimming turns the single blank that stands for an empty list back into an empty text.
    champsScroll = champsScroll.trimmed();
    champsCompl = champsCompl.trimmed();

    // An unusable environment skips the sizes only; the columns and the complement below are still
    // applied.
    QList<int> n = nombresEnvironnement(environnement);
    if (!n.isEmpty()) {
        bool centrer = false;
        QString verification;
        try {
            verification = core::LitIni(QStringLiteral("Scroll"), QStringLiteral("ProblemeResolution"));
        } catch (const vb::Erreur&) {
        }
        // The stored window is wider than this screen. An unreadable setting leaves the text empty
        // and counts as no setting, so the check applies.
        if (n[1] > m_ecran->largeurEcran() && verification.compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0
            && m_problemeResolution != 0) {
            // Only the main grid asks; any other one falls back to the standard arrangement
            // without a question.
            const bool oui = m_scrollPrincipal == 0
                || core::MsgBoite(kQuestionResolution, QStringLiteral("Attention"), QStringLiteral("+&Oui;-&Non")) == 1;
            if (oui) {
                // The present sizes stand in for the stored ones, so the sizing below leaves the
                // window and the picture as they are, while the columns come from the host's
                // arrangement.
                n = { m_ecran->hauteurFenetre(), m_ecran->largeurFenetre(), m_ecran->hauteur(Cible::Lignes),
                    m_ecran->largeur(Cible::Lignes), 0, m_ecran->haut() };
                champsScroll = m_champsScrollOrigine.trimmed();
                champsCompl = m_champsComplOrigine.trimmed();
                centrer = true;
            }
        }
        // Only the main grid may size the window. The others just note its present size.
        if (m_scrollPrincipal != 0) {
            m_ecran->tailleFenetre(n[1], n[0]);
            m_largeurForm = n[1];
            m_hauteurForm = n[0];
            if (centrer) m_ecran->centreFenetre();
        } else {
            m_largeurForm = m_ecran->largeurFenetre();
            m_hauteurForm = m_ecran->hauteurFenetre();
        }
        // Read before the picture is resized, because the tab control grows by the difference: a
        // picture going from 3000 to 3500 wide widens it by 500.
        const int largeurAvant = m_ecran->largeur(Cible::Lignes), hauteurAvant = m_ecran->hauteur(Cible::Lignes);
        m_ecran->dimensionne(Cible::Lignes, n[3], n[2]);
        // Older-style five-number texts carry no top, and 0 also means that the picture is not
        // moved.
        if (n.size() > 5 && n[5] != 0) m_ecran->hautPicture(n[5]);
        if (m_ecran->aEntete()) m_ecran->dimensionne(Cible::Entete, n[3], m_ecran->hauteur(Cible::Entete));
        // The tab control grows or shrinks with the picture it holds.
        if (surOnglet()) {
            const QRect o = m_ecran->onglet();
            m_ecran->dimensionneOnglet(o.width() + n[3] - largeurAvant, o.height() + n[2] - hauteurAvant);
        }
        calculeMarges();
    }

    // Nothing is shown any more; kept columns stay kept.
    if (m_parametrageGere) {
        m_colonnes.clear();
    } else {
        // Shown columns lose their grid and complement marks and get them back from the lists
        // below; ListeGrille survives. Columns of width 0 are left untouched.
        for (const auto& c : m_colonnes)
            if (c->Largeur != 0)
                c->Localisation = (c->Localisation & localisation::ListeGrille) ? localisation::ListeGrille : localisation::Nulle;
    }
    int compteur = 0;
    for (const QString& entree : entrees(champsScroll)) {
        // "CODE@900" gives CODE and 900; an entry without "@" gets width 0.
        const int arobase = entree.indexOf(QLatin1Char('@'));
        const QString identifiant = arobase < 0 ? entree : entree.left(arobase);
        const int largeur = arobase < 0 ? 0 : vb::CInt(core::ValNum(entree.mid(arobase + 1)));
        if (m_parametrageGere) {
            auto c = std::make_shared<Colonne>();
            bool decrite = false;
            try {
                decrite = m_hote && m_hote->DescriptionColonne(m_nomScroll, *c, identifiant);
            } catch (const vb::Erreur&) {
            }
            // A column the host does not describe, or fails on, is skipped and takes no rank.
            if (!decrite) continue;
            ++compteur;
            // These come after the host's description so that the layout's width, identifier and
            // rank prevail over it.
            c->Largeur = largeur;
            c->Localisation |= localisation::Grille;
            c->Corres = c->Numero;
            c->Identifiant = identifiant;
            c->Index = compteur;
            m_colonnes.append(c);
            assureIndex(c->Numero);
            continue;
        }
        ++compteur;
        int position = -1;
        for (int i = 0; i < NbCol(); ++i)
            if (m_colonnes[i]->Identifiant.compare(identifiant, Qt::CaseInsensitive) == 0) position = i;
        if (position < 0) continue;
        const ColonnePtr c = m_colonnes[position];
        c->Largeur = largeur;
        c->Localisation |= localisation::Grille;
        // The column moves only when it is not yet at its rank: one found at index 4 for the
        // second entry is taken out and put back at index 1. The min keeps the target within the
        // list, one shorter after the removal.
        if (position + 1 != compteur) {
            m_colonnes.removeAt(position);
            m_colonnes.insert(std::min(compteur - 1, NbCol()), c);
        }
    }

    m_champsComplCourant = champsCompl;
    m_ecran->activeBoutonComplement(!champsCompl.isEmpty());
    if (!m_parametrageGere) {
        for (const QString& identifiant : entrees(champsCompl))
            for (const auto& c : m_colonnes)
                if (c->Identifiant.compare(identifiant, Qt::CaseInsensitive) == 0 && !(c->Style & stylecol::Image))
                    c->Localisation |= localisation::Complement;
        // Ranks are given again after the reordering, so that Index, counted from 1, matches the
        // position in the list.
        for (int i = 0; i < NbCol(); ++i) {
            m_colonnes[i]->Corres = m_colonnes[i]->Numero;
            m_colonnes[i]->Index = i + 1;
        }
    }
    if (m_hote) {
        // The host is told last, with the columns in place; an error on its side does not undo the
        // layout.
        try {
            m_hote->ParamCharge(m_nomScroll);
        } catch (const vb::Erreur&) {
        }
    }
}

// ---------------------------------------------------------------- C. storing

void Scroll::StockerParametrage(bool demander)
{
    // A minimized or maximized window is not stored, since its size is not the one the user
    // arranged.
    if (!m_ecran || !m_ecran->aFenetre() || !m_hote || m_ecran->fenetreReduite() || m_ecran->fenetreAgrandie()) return;
    // Identity 0 means that no layout was read for this grid, so there is no row to write to.
    if (m_idParametrage == 0 || core::base().DbDossier.isNothing()) return;
    try {
        dao::Recordset rs = ouvreSysScroll(QStringLiteral("Primaire"));
        // The row is found again by identity; if it has been deleted meanwhile, nothing is written
        // and none is created.
        if (!core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(static_cast<int>(m_idParametrage)) })) {
            core::FermeRecordset(rs);
            return;
        }
        const QString environnement = environnementCourant();
        const QString champs = ListeGrille();
        // A stored blank stands for an empty list.
        const bool differe = environnement != texteDe(core::ValeurChamp(rs, QStringLiteral("Environnement"))).trimmed()
            || champs != texteDe(core::ValeurChamp(rs, QStringLiteral("ChampsScroll"))).trimmed()
            || m_champsComplCourant.trimmed() != texteDe(core::ValeurChamp(rs, QStringLiteral("ChampsCompl"))).trimmed();
        // Nothing is asked or written when the row already matches the screen. Only answer 1 to
        // the question stores the change.
        if (differe) {
            if (demander
                && core::MsgBoite(QStringLiteral("?#Le paramétrage courant a été modifié.@Voulez-vous enregistrer les changements ?"),
                       QStringLiteral("Paramétrage"), QStringLiteral("+&Oui;-&Non"))
                    != 1) {
                core::FermeRecordset(rs);
                return;
            }
            {
                rs.Edit();
                rs(QStringLiteral("Environnement")) = environnement;
                rs(QStringLiteral("ChampsScroll")) = champs;
                rs(QStringLiteral("ChampsCompl")) = m_champsComplCourant;
                core::MajEnregistrement(rs);
            }
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
        // The layout stays applied on screen; the next storing tries again.
    }
}

// ---------------------------------------------------------------- D. applying by identity

bool Scroll::ChargeColonnage(long id)
{
    // False when no company is open or the identity is unknown. Unlike at set-up, engine errors
    // are not caught here and reach the caller.
    if (core::base().DbDossier.isNothing()) return false;
    dao::Recordset rs = ouvreSysScroll(QStringLiteral("Primaire"));
    const bool trouve = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(static_cast<int>(id)) });
    if (trouve) litParametrage(rs);
    core::FermeRecordset(rs);
    return trouve;
}

void Scroll::ChangeParametrage(long id)
{
    if (core::base().DbDossier.isNothing()) return;
    QString courante;
    if (!m_saisie) {
        AffCurseur();
    } else {
        m_ecran->parqueSaisie();
        // The column is remembered by identifier, because its position may change with the new
        // layout.
        courante = colonneGrille();
    }
    m_complementAutorise = true;
    fermeComplement();
    MajEcran(0);
    // Line and column sizes are worked out again only when a layout was really applied.
    if (ChargeColonnage(id)) InitFnctTaille();
    MajEcran(-1);
    Refresh();

    // Entry is decided anew: the new layout may show no enterable column, and without a free line
    // an empty grid offers nothing to enter.
    bool s = !GetFirstSaisissable().isEmpty() && m_saisieDemandee != 0;
    if (m_style & style::SansLigneLibre) s = s && m_donneesPresentes;
    m_saisie = s;
    if (m_saisie) {
        m_dansScroll = false;
        m_cause = cause::Repos;
        // The cursor returns to the same field if the new layout still shows it in the grid,
        // otherwise to the first enterable one.
        const auto c = courante.isEmpty() ? nullptr : colonne(GetNumCol(courante, false));
        if (c && (c->Localisation & localisation::Grille))
            m_numColCourante = c->Index;
        else
            m_numColCourante = GetNumCol(GetFirstSaisissable(), false);
        GotFocus();
    } else {
        GotFocus();
        m_curseurMasque = false;
        AffCurseur();
    }
}

// ---------------------------------------------------------------- E. the host's own arrangement

void Scroll::RestitutionEnvironnementOrigine()
{
    if (!m_grilleInitialisee) return;
    if (!m_dansScroll) GotFocus();
    const QString courante = colonneGrille();
    if (m_complementActif) return;
    // Commits the cell and writes the current line without moving. If the host or the write
    // refuses, the arrangement stays as it is.
    if (!Deplacement(deplacement::SansMouvement)) return;
    if (m_saisie) {
        m_ecran->parqueSaisie();
        m_ecran->messageSaisie(MsgSaisieTerminee);
    } else {
        AffCurseur();
    }
    // m_idParametrage is not changed: the row in use stays the same, and the next
    // StockerParametrage compares it with the restored arrangement.
    appliqueParametrage(m_environnementOrigine, m_champsScrollOrigine, m_champsComplOrigine);
    // appliqueParametrage only adjusts the tab control by a difference, so its original size is
    // set outright, and the margins follow.
    if (surOnglet() && m_tailleOngletOrigine.isValid()) {
        m_ecran->dimensionneOnglet(m_tailleOngletOrigine.width(), m_tailleOngletOrigine.height());
        calculeMarges();
    }
    InitFnctTaille(true);
    if (m_curLig > m_premiereLigneAff + m_nbLigne - 1) m_premiereLigneAff = std::max(1, m_curLig - m_nbLigne + 1);
    Refresh();
    if (m_saisie) {
        const auto c = courante.isEmpty() ? nullptr : colonne(GetNumCol(courante, false));
        if (c && (c->Style & stylecol::Saisissable) && c->Largeur != 0 && (c->Localisation & localisation::Grille)) {
            m_numColCourante = c->Index;
        } else {
            const QString premiere = GetFirstSaisissable();
            // No column can be entered any more: entry is turned off and the line cursor takes its
            // place.
            if (premiere.isEmpty()) {
                m_saisie = false;
                m_curseurMasque = false;
                AffCurseur();
                m_complementAutorise = true;
                return;
            }
            m_numColCourante = GetNumCol(premiere, false);
            // The host is told only here, where the cursor lands on another cell than before;
            // returning to the same column is not an entry.
            if (m_style & style::CelluleGotFocus) m_hote->CelluleGotFocus(m_nomScroll);
        }
        placeSaisie();
        m_ecran->messageSaisie(MsgSaisieMaintenue);
    } else {
        m_curseurMasque = false;
        AffCurseur();
    }
    m_complementAutorise = true;
}

// ---------------------------------------------------------------- F. the host's columns

void Scroll::declareColonnesOrigine()
{
    if (!m_parametrageGere) return;
    // Only the identifier is looked up, the width after "@" being cut off: "CODE@900" asks for
    // CODE. Entries without "@" are taken whole.
    for (const QString& liste : { m_listeColOrigine, m_listeComplOrigine, m_listeColNonGereOrigine })
        for (const QString& entree : entrees(liste)) GetNumCol(entree.section(QLatin1Char('@'), 0, 0), false);
}

} // namespace grid
