// The grid object: creation, settings, set-up (FinParam), geometry (InitFnctTaille) and columns.

#include "grid/scroll.h"

#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "grid/interne.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/fichiers.h"

#include <algorithm>
#include <cmath>

namespace grid {

// The setting is on when the INI key is missing or empty, and any text in it turns it off. A read
// error also leaves it on.
Scroll::Scroll()
{
    try {
        m_setDonneeLigneCourante = core::LitIni(QStringLiteral("SCROLL"), QStringLiteral("SETDONNEELIGCOUR")).isEmpty();
    } catch (const vb::Erreur&) {
        m_setDonneeLigneCourante = true;
    }
}

// The last reference goes: the mouse is freed, the recordset closed, the columns dropped; an
// error ends the release silently.
Scroll::~Scroll()
{
    try {
        if (m_ecran) m_ecran->confineSouris(Cible::Lignes, QRect());
        // Runs while the columns and the screen still exist, since both are part of the layout.
        // Reading is then stopped before its recordset is closed.
        StockerParametrage();
        arreteLecture();
        core::FermeRecordset(m_rs);
        m_colonnes.clear();
        m_signets.clear();
        if (!m_baseTri.isNothing()) {
            // The sort database is closed first because Windows does not normally delete a file
            // that is still open.
            m_baseTri.Close();
            win::DeleteFile(m_cheminTri);
        }
    } catch (...) {
    }
}

// The grid keeps this pointer and calls through it later, so the host must be set before the
// columns are used and must live as long as the grid does.
void Scroll::Form(EvenementsScroll* hote)
{
    if (m_ecran && m_ecran->aFenetre()) m_ecran->echellePixels();
    m_hote = hote;
}

// When the screen has a separate header the height belongs to it. Otherwise it is the title band
// at the top of the lines picture, which shifts the lines down.
void Scroll::HauteurTitre(int v)
{
    if (m_ecran && m_ecran->aEntete())
        m_hauteurEntete = v;
    else
        m_hauteurTitre = v;
}

void Scroll::MajEcran(int v)
{
    m_majEcran = v != 0;
    // While a line is being inserted or deleted the bar flag keeps its value, so switching screen
    // updates off for that time does not change the usable width.
    if (m_ecran && m_ecran->aBarre() && m_cause != cause::Insere && m_cause != cause::Supprime) m_barre = m_majEcran;
}

long Scroll::ForeColor() const
{
    return m_ecran->foreColor();
}

void Scroll::ForeColor(long v)
{
    m_ecran->foreColor(v);
}

long Scroll::BackColor() const
{
    return m_ecran->backColor(Cible::Lignes);
}

void Scroll::BackColor(long v)
{
    m_ecran->backColor(Cible::Lignes, v);
    dessineCadre();
    redessineLignes();
}

void Scroll::Cours(double v)
{
    m_cours = v;
    regleSaisie();
}

// Changes the state without what Saisie does: no commit, no move of the field, no call to the
// host, and no entry rule. Switching off also clears m_saisieFixee, so the next Saisie call does
// not take its early return.
void Scroll::SaisieSansTraite(int v)
{
    if (v == m_saisieDemandee) return;
    m_saisieDemandee = v;
    m_saisie = v != 0;
    m_saisieFixee = m_saisie;
}

// ---------------------------------------------------------------- the entry rule

bool Scroll::saisieSelonRegle() const
{
    // Entry needs an enterable column, a m_cours of 0 or 1, a request for it and a record that is
    // not lost. Under SansLigneLibre it also needs existing data, as there is no free line to type
    // into.
    if (GetFirstSaisissable().isEmpty()) return false;
    if (m_cours != 0 && m_cours != 1) return false;
    bool s = m_saisieDemandee != 0 && !m_enregistrementPerdu;
    if (m_style & style::SansLigneLibre) s = s && m_donneesPresentes;
    return s;
}

// Overwrites m_saisie entirely, so a caller must put its wish in m_saisieDemandee beforehand, as
// Saisie does.
void Scroll::regleSaisie()
{
    m_saisie = saisieSelonRegle();
}

// ---------------------------------------------------------------- set-up

int Scroll::limiteColonnes() const
{
    return m_parametrageGere ? m_numDernColAff : NbCol();
}

int Scroll::nombreIndex() const
{
    // Column numbers may exceed the column count in a managed layout: three columns numbered 1, 2
    // and 7 need 7 data slots, not 3.
    int n = 0;
    if (m_parametrageGere) {
        for (const auto& c : m_colonnes) n = std::max(n, c->Numero);
        return std::max(n, NbCol());
    }
    return NbCol();
}

bool Scroll::surOnglet() const
{
    return m_onglet && m_ecran && m_ecran->aOnglet();
}

void Scroll::calculeMarges()
{
    if (!m_ecran->aFenetre()) return;
    if (surOnglet()) {
        // Measured from the tab control, whose own place the picture's is within.
        const QRect o = m_ecran->onglet();
        m_margeDroite = m_ecran->scaleWidthFenetre() - o.left() - (m_ecran->gauche() + m_ecran->largeur(Cible::Lignes));
        m_margeBas = m_ecran->scaleHeightFenetre() - o.top() - (m_ecran->haut() + m_ecran->hauteur(Cible::Lignes));
        return;
    }
    // The sign is the reverse of the tab case: a picture ending at 380 in a window of 400 gives
    // -20 here, while the tab branch gives a positive gap.
    m_margeBas = static_cast<int>(
        std::nearbyint(m_ecran->haut() + m_ecran->hauteur(Cible::Lignes) - m_ecran->scaleHeightFenetre()));
    m_margeDroite = static_cast<int>(
        std::nearbyint(m_ecran->gauche() + m_ecran->largeur(Cible::Lignes) - m_ecran->scaleWidthFenetre()));
}

void Scroll::memoriseOrigine()
{
    if (surOnglet()) m_tailleOngletOrigine = m_ecran->onglet().size();
    if (m_parametrageGere) {
        m_champsScrollOrigine = m_listeColOrigine;
        m_champsComplOrigine = m_listeComplOrigine;
    } else {
        m_champsScrollOrigine.clear();
        m_champsComplOrigine.clear();
        for (int i = 0; i < NbCol(); ++i) {
            Colonne& c = *m_colonnes[i];
            // A column NOM of width 120 adds "NOM@120//", while the complement list takes the bare
            // "NOM//". The closing slashes are what DansListe relies on to find a whole name.
            if (c.Largeur != 0 && (c.Localisation & (localisation::Grille | localisation::ListeGrille)))
                m_champsScrollOrigine += c.Identifiant + QStringLiteral("@") + QString::number(c.Largeur) + QStringLiteral("//");
            if (c.Largeur != 0 && (c.Localisation & localisation::Complement) && !(c.Style & stylecol::Image))
                m_champsComplOrigine += c.Identifiant + QStringLiteral("//");
            c.Numero = i + 1;
            // With m_optimisation the data slots follow the column order before
            // choisitParametrage. Without it FinParam assigns them afterwards, from the order it
            // then finds.
            if (m_optimisation) c.Corres = i + 1;
        }
    }
    // Until a stored layout says otherwise, the complement is the host's own.
    m_champsComplCourant = m_champsComplOrigine;
    const int usable = m_ecran->scaleWidth(Cible::Lignes) - (m_barre ? m_ecran->largeurBarre() : 0);
    // The values are recognised by position alone, so their order must not change: window height
    // and width, picture height and width, usable width, picture top.
    m_environnementOrigine = QStringList { QString::number(m_ecran->hauteurFenetre()),
        QString::number(m_ecran->largeurFenetre()), QString::number(m_ecran->hauteur(Cible::Lignes)),
        QString::number(m_ecran->largeur(Cible::Lignes)), QString::number(usable), QString::number(m_ecran->haut()) }
                                 .join(QStringLiteral("//"));
}

void Scroll::dimensionneTable()
{
    // Lines and columns count from 1, hence the extra slot: 500 lines of 8 values make a table of
    // 501 by 9. Contents held before the call are discarded.
    const int n = nombreIndex();
    if (memoire()) m_table = QVector<QVector<vb::Variant>>(m_maxLigne + 1, QVector<vb::Variant>(n + 1));
    if (recordset()) {
        m_tampon = QVector<vb::Variant>(n + 1);
        m_colonneLue = QVector<bool>(n + 1, false);
    }
}

// Turns the settings and columns into a working grid. m_grilleInitialisee stays false until the
// last step, so InitFnctTaille does not yet require data for entry, and Saisie takes its set-up
// path.
void Scroll::FinParam(bool parametrageGere)
{
    m_grilleInitialisee = false;
    m_parametrageGere = parametrageGere;
    if (m_hauteurLigne == 0) m_hauteurLigne = m_ecran->pixelsEcranY(16);
    if (m_hauteurTitre == 0) m_hauteurTitre = m_hauteurLigne;
    if (!m_couleurInverse) m_couleurInverse = 65535;
    // No explicit choice was made through Saisie, so entry is on by default.
    if (!m_saisieFixee) {
        m_saisieFixee = true;
        m_saisie = true;
        m_saisieDemandee = -1;
    }
    m_ecran->preparePicture(Cible::Lignes);
    if (m_ecran->aEntete()) {
        // The header takes over the title height, and the title band inside the lines picture
        // drops to zero. This must follow the defaults above, or a height of 0 would be passed on.
        m_hauteurEntete = m_hauteurTitre;
        m_ecran->preparePicture(Cible::Entete);
        m_hauteurTitre = 0;
    }
    m_ecran->prepareSaisie(m_ecran->pixelsEcranY(19));
    m_ecran->texteSaisie(QString());
    m_ecran->parqueSaisie();
    // The fonts are read once, so running the set-up again keeps the title font already in use.
    if (!m_policeLue) {
        m_policeLue = true;
        m_policeTitre = m_ecran->police(m_ecran->aEntete() ? Cible::Entete : Cible::Lignes);
        m_policeTitre.gras = m_policeTitre.italique = m_policeTitre.souligne = false;
        m_couleurTexteTitre = 0;
    }
    if (m_ecran->aBarre()) {
        m_ecran->largeurBarre(16);
        m_barre = true;
    }
    calculeMarges();
    if (parametrageGere) {
        memoriseOrigine();
        choisitParametrage();
    }
    // The default comes between the two branches: a managed layout is chosen while the maximum may
    // still be 0, an unmanaged one after it has become 500.
    if (m_maxLigne == 0) m_maxLigne = 500;
    if (!parametrageGere) {
        memoriseOrigine();
        choisitParametrage();
    }
    // Sized before InitFnctTaille, which redraws the lines. Columns still numbered 0 get at most
    // NbCol() below, and nombreIndex already covers that.
    dimensionneTable();
    for (int i = 0; i < NbCol(); ++i) {
        Colonne& c = *m_colonnes[i];
        // An unmanaged grid is renumbered by position, whereas a managed one keeps the numbers it
        // was given and has just the zeros filled in.
        if (!parametrageGere) {
            c.Numero = i + 1;
            if (!m_optimisation) c.Corres = i + 1;
        } else {
            if (c.Numero == 0) c.Numero = i + 1;
            if (c.Corres == 0) c.Corres = c.Numero;
        }
        // GetNumCol answers with this index, while AddCol and DeleteCol do not update it.
        c.Index = i + 1;
    }
    InitFnctTaille();
    m_premiereLigneAff = 1;
    m_curLig = 1;
    if (m_barre) {
        m_ecran->barre(1, 1, 1);
        // m_nbLigne can be 0 or less when InitFnctTaille found no room, and the page step must
        // stay at least 1.
        m_ecran->pasBarre(1, std::max(1, m_nbLigne));
    }
    couleursCurseur();
    m_largeurForm = m_ecran->largeurFenetre();
    m_hauteurForm = m_ecran->hauteurFenetre();
    m_cause = cause::Repos;
    m_complementActif = false;
    m_complementAutorise = (m_style & style::Complement) != 0;
    m_grilleInitialisee = true;
}

void Scroll::couleursCurseur()
{
    if (m_curseurFormColor) {
        m_styleCurseur = StyleTraitPlein;
        const long face = m_ecran->couleurBoutons();
        m_couleurFondCurseur = CouleurComplementaire(m_ecran->eclaircir(m_ecran->eclaircir(face)));
        m_couleurBordCurseur = CouleurComplementaire(m_ecran->assombrir(face));
    } else {
        m_styleCurseur = StyleTraitInvisible;
        // m_couleurInverse has to hold a value here, which FinParam ensures with its default.
        m_couleurFondCurseur = *m_couleurInverse;
        m_couleurBordCurseur = m_ecran->backColor(Cible::Lignes);
    }
}

// Recomputes the visible line count, the title, text and entry zones, the bar and the entry state,
// then redraws. When not even one line fits it warns the user and returns false before any zone is
// rebuilt.
bool Scroll::InitFnctTaille(bool drapeau)
{
    const int h = m_ecran->hauteur(Cible::Lignes);
    // The 4 pixels separate the title from the first line: a height of 340 with a title and lines
    // of 16 gives (340 - 16 - 4) / 16 = 20 lines.
    m_nbLigne = (h - m_hauteurTitre - 4) / std::max(1, m_hauteurLigne);
    if (m_nbLigne <= 0) {
        core::MsgBoite(QStringLiteral("i#Il n'y a pas assez de place pour afficher au moins une ligne.@"
                                      "Nous restituons les dimensions initiales."),
            QStringLiteral("Attention"));
        return false;
    }
    if (m_maxLigne > 0 && m_maxLigne < m_nbLigne) m_nbLigne = m_maxLigne;
    const int w = m_ecran->scaleWidth(Cible::Lignes) - (m_barre ? m_ecran->largeurBarre() : 0);

    m_zonesTexte = QVector<QVector<QRect>>(m_nbLigne + 1, QVector<QRect>(NbCol() + 1));
    m_colonneSaisissable = false;
    int x = 0;
    for (int i = 1; i <= NbCol(); ++i) {
        const Colonne& c = *m_colonnes[i - 1];
        // Row 0 holds the titles. Displayed columns follow one another with a step of width plus
        // 1: a first column of width 100 spans 0 to 100 and the next starts at 101.
        QRect& r = m_zonesTexte[0][i];
        r.setTop(0);
        r.setBottom(m_hauteurTitre);
        if (c.affichee()) {
            r.setLeft(x);
            r.setRight(x + c.Largeur);
            x += c.Largeur + 1;
            m_numDernColAff = i;
            if (c.Style & stylecol::Saisissable) m_colonneSaisissable = true;
        }
    }
    // The last displayed title is stretched to the usable width. The range test matters because
    // m_numDernColAff keeps its former value when no column is displayed, and columns may have
    // been removed since.
    if (m_numDernColAff > 0 && m_numDernColAff <= NbCol()) m_zonesTexte[0][m_numDernColAff].setRight(w);

    // A managed layout has no entry zones beyond its last displayed column, so zoneSaisie returns
    // a null rectangle there.
    m_colonnesZonesSaisie = m_parametrageGere ? m_numDernColAff : NbCol();
    m_zonesSaisie = QVector<QVector<QRect>>(m_nbLigne + 1, QVector<QRect>(m_colonnesZonesSaisie + 1));
    for (int j = 1; j <= m_nbLigne; ++j) {
        // With a title and lines of 16, the third line starts at 16 + 4 + 2 * 16 = 52.
        const int y = m_hauteurTitre + 4 + (j - 1) * m_hauteurLigne;
        x = 2;
        for (int i = 1; i <= m_colonnesZonesSaisie; ++i) {
            const Colonne& c = *m_colonnes[i - 1];
            QRect& s = m_zonesSaisie[j][i];
            QRect& t = m_zonesTexte[j][i];
            if (c.affichee()) {
                int l = c.Largeur - 3;
                // The last displayed column takes up the width that is left. If the columns
                // already overrun the picture it keeps its own width.
                if (i == m_numDernColAff && w - x - 2 >= 0) l = w - x - 2;
                // The entry rectangle is given by position and size, the text one by its edges.
                // For a width of 100 at x = 2, the field is 97 wide, the text runs from 5 to 96
                // and the next column starts at 103.
                s = QRect(x, y - 2, l, m_hauteurLigne);
                t.setCoords(x + 3, y, x + l - 3, y + m_hauteurLigne);
                x += c.Largeur + 1;
            } else {
                // Hidden columns keep an entry without width, so that zone indexes still match
                // column positions.
                s = QRect(0, y - 2, 0, m_hauteurLigne);
                t.setCoords(0, y, 0, y + m_hauteurLigne);
            }
        }
    }
    // The area of the lines ends with the last visible line's text. Without lines or columns it
    // shrinks to the edge of the title, as there is no zone to read.
    m_zoneLignes.setCoords(0, m_hauteurTitre + 2, w, m_nbLigne > 0 && m_colonnesZonesSaisie > 0
            ? m_zonesTexte[m_nbLigne][1].bottom()
            : m_hauteurTitre + 2);
    if (m_barre) {
        const int lb = m_ecran->largeurBarre();
        const int haut = m_ecran->aEntete() ? 0 : m_hauteurTitre + 1;
        m_ecran->placeBarre(m_ecran->scaleWidth(Cible::Lignes) - lb, haut, m_ecran->scaleHeight(Cible::Lignes) - 1 - haut);
        m_ecran->pasBarre(1, m_nbLigne);
    }
    redessineLignes(drapeau);
    // The data condition waits for the end of FinParam, because before that no line needs to have
    // been loaded yet.
    bool s = (m_cours == 0 || m_cours == 1) && m_colonneSaisissable && m_saisieDemandee != 0;
    if (m_grilleInitialisee && (m_style & style::SansLigneLibre)) s = s && m_donneesPresentes;
    m_saisie = s;
    if (m_style & style::ModificationColonnage) m_hote->ModificationColonnage();
    return true;
}

QRect Scroll::zoneTexte(int colonne, int rang) const
{
    // Rank 0 is valid here and gives the title's rectangle, while zoneSaisie starts at rank 1.
    // Both return a null rectangle out of range.
    if (rang < 0 || rang >= m_zonesTexte.size() || colonne < 1 || colonne >= m_zonesTexte[rang].size()) return {};
    return m_zonesTexte[rang][colonne];
}

QRect Scroll::zoneSaisie(int colonne, int rang) const
{
    if (rang < 1 || rang >= m_zonesSaisie.size() || colonne < 1 || colonne >= m_zonesSaisie[rang].size()) return {};
    return m_zonesSaisie[rang][colonne];
}

// Measures the first line's entry zone: 0 for left, 1 for width, 2 for top, 3 for height. An empty
// name means the current column, and a column that is unknown or past the last displayed one gives
// 0.
int Scroll::DimColonne(int type, const QString& colonne)
{
    const int position = colonne.isEmpty() ? m_numColCourante : GetNumCol(colonne);
    if (position < 1 || position > m_numDernColAff) return 0;
    const QRect r = zoneSaisie(position, 1);
    switch (type) {
    case 0: return r.x();
    case 1: return r.width();
    case 2: return r.y();
    case 3: return r.height();
    default: return 0;
    }
}

void Scroll::Refresh(bool relire)
{
    if (relire) dessineCadre();
    redessineLignes();
    if (m_barre) m_ecran->maxBarre(std::max(1, m_curMaxLigne));
}

// ---------------------------------------------------------------- columns

ColonnePtr Scroll::colonne(int position) const
{
    // Positions count from 1, and one outside the list gives a null pointer that callers have to
    // test.
    if (position < 1 || position > NbCol()) return nullptr;
    return m_colonnes[position - 1];
}

// Appends the column, or inserts it before the one given by name or by position counted from 1.
// Identifiers are unique regardless of case, and both checks come before the insertion, so a
// refused column leaves the list as it was.
void Scroll::AddCol(const ColonnePtr& c, std::optional<vb::Variant> avant)
{
    if (c->Style == 0) c->Style = stylecol::ParDefaut;
    for (const auto& autre : m_colonnes)
        if (autre->Identifiant.compare(c->Identifiant, Qt::CaseInsensitive) == 0) vb::leveErreur(vb::ErrCleDejaAssociee);
    if (!avant) {
        m_colonnes.append(c);
        return;
    }
    // A name that is not found leaves 0, which the range test below turns into the same error as a
    // bad position.
    int position = 0;
    if (avant->isString()) {
        for (int i = 0; i < NbCol(); ++i)
            if (m_colonnes[i]->Identifiant.compare(avant->texteBrut(), Qt::CaseInsensitive) == 0) position = i + 1;
    } else {
        position = vb::CInt(*avant);
    }
    if (position < 1 || position > NbCol()) vb::leveErreur(vb::ErrAppelIncorrect);
    m_colonnes.insert(position - 1, c);
}

void Scroll::DeleteCol(const vb::Variant& cle)
{
    if (cle.isString()) {
        for (int i = 0; i < NbCol(); ++i)
            if (m_colonnes[i]->Identifiant.compare(cle.texteBrut(), Qt::CaseInsensitive) == 0) {
                // The loop must stop here, since the removal shifts the columns that follow.
                m_colonnes.removeAt(i);
                return;
            }
        vb::leveErreur(vb::ErrAppelIncorrect);
    }
    const int position = vb::CInt(cle);
    if (position < 1 || position > NbCol()) vb::leveErreur(vb::ErrAppelIncorrect);
    m_colonnes.removeAt(position - 1);
}

// Goes through GetNumCol, so asking for an unknown column may add it to the grid. The result is
// null when the host does not know it either.
ColonnePtr Scroll::GetCol(const QString& identifiant)
{
    const int n = GetNumCol(identifiant);
    return n < 1 ? nullptr : m_colonnes[n - 1];
}

// Looks the name up regardless of case, then asks the host to describe it. A column the host knows
// is appended to the list, so a mere lookup can make the grid grow. Otherwise the result is -1,
// with a message if requested.
int Scroll::GetNumCol(const QString& identifiant, bool message)
{
    for (const auto& c : m_colonnes)
        if (c->Identifiant.compare(identifiant, Qt::CaseInsensitive) == 0) return c->Index;
    auto c = std::make_shared<Colonne>();
    if (!m_hote || !m_hote->DescriptionColonne(m_nomScroll, *c, identifiant)) {
        if (message)
            core::MsgBoite(QStringLiteral("!#Colonne : ") + identifiant + QStringLiteral(" non référencée !"),
                QStringLiteral("Attention"));
        return -1;
    }
    c->Corres = c->Numero;
    c->Identifiant = identifiant;
    c->Index = NbCol() + 1;
    // The late column joins the complement if the current list names it. Otherwise it gets no
    // location at all, whatever the host's description said.
    if (DansListe(identifiant, m_champsComplCourant))
        c->Localisation = (c->Localisation & ~(localisation::Grille | localisation::Complement)) | localisation::Complement;
    else
        c->Localisation = localisation::Nulle;
    m_colonnes.append(c);
    // The new number may lie past the end of the data arrays, which must be widened before the
    // column is read or written.
    assureIndex(c->Numero);
    return NbCol();
}

// Widens and does not shrink, so existing values stay in place. The first line's size stands for
// the whole table because its lines are created and resized together.
void Scroll::assureIndex(int numero)
{
    if (memoire() && !m_table.isEmpty() && numero >= m_table[0].size())
        for (auto& ligne : m_table) ligne.resize(numero + 1);
    if (recordset() && numero >= m_tampon.size()) {
        m_tampon.resize(numero + 1);
        m_colonneLue.resize(numero + 1);
    }
}

QString Scroll::GetIdentifiant(int position) const
{
    const auto c = colonne(position);
    return c ? c->Identifiant : QString();
}

bool Scroll::Localisation(const QString& identifiant, int masque) const
{
    // One common bit with the mask is enough. Unlike GetNumCol, an unknown name simply gives false
    // and the host is not asked.
    for (const auto& c : m_colonnes)
        if (c->Identifiant.compare(identifiant, Qt::CaseInsensitive) == 0) return (c->Localisation & masque) != 0;
    return false;
}

namespace {
    // Text is taken as an identifier and anything else as a position counted from 1. A column that
    // is not found raises an error, which is why the callers use the result without a null test.
    ColonnePtr colonneDe(const Scroll& s, const QList<ColonnePtr>& colonnes, const vb::Variant& v)
    {
        if (v.isString()) {
            for (const auto& c : colonnes)
                if (c->Identifiant.compare(v.texteBrut(), Qt::CaseInsensitive) == 0) return c;
            vb::leveErreur(vb::ErrAppelIncorrect);
        }
        const auto c = s.colonne(vb::CInt(v));
        if (!c) vb::leveErreur(vb::ErrAppelIncorrect);
        return c;
    }
} // namespace

long Scroll::WhatColor(const vb::Variant& colonne) const
{
    return colonneDe(*this, m_colonnes, colonne)->ForeColor;
}

bool Scroll::IsBold(const vb::Variant& colonne) const
{
    return colonneDe(*this, m_colonnes, colonne)->FontBold;
}

void Scroll::LetColStyle(const QString& identifiant, int valeur, const QString& quoi)
{
    // An unknown identifier raises an error, while a property other than "Style" or "Bold" is
    // ignored. Nothing is redrawn here.
    const auto c = colonneDe(*this, m_colonnes, identifiant);
    if (quoi == QLatin1String("Style"))
        c->Style = valeur;
    else if (quoi == QLatin1String("Bold"))
        c->FontBold = valeur != 0;
}

bool Scroll::ChargeTaille(const vb::Variant&, const QString& cle)
{
    // A layout type that has already been set is kept, and the key serves just when there is none.
    if (m_typeParametrage.isEmpty()) TypeParametrage(cle);
    return true;
}

// ---------------------------------------------------------------- shared helpers

long CouleurComplementaire(long couleur)
{
    // Each colour byte is subtracted from 255, red being the lowest: 65535, which is yellow, gives
    // 16711680, which is blue. Applying it twice gives the first colour back.
    const long r = 255 - (couleur & 0xFF), v = 255 - ((couleur >> 8) & 0xFF), b = 255 - ((couleur >> 16) & 0xFF);
    return r + 256 * v + 65536 * b;
}

bool DansListe(const QString& identifiant, const QString& liste)
{
    // Slashes on both sides force a whole-name match: NOM is not found in "PRENOM//". The leading
    // pair is added because the lists do not start with one.
    const QString l = QStringLiteral("//") + liste;
    return l.contains(QStringLiteral("//") + identifiant + QStringLiteral("//"), Qt::CaseInsensitive);
}

QRect rectWin(int gauche, int haut, int droite, int bas)
{
    // Windows rectangles exclude their right and bottom edges, while QRect includes them. The
    // edges 0, 0, 10, 5 therefore give a QRect 10 wide and 5 high.
    return QRect(QPoint(gauche, haut), QPoint(droite - 1, bas - 1));
}

QString texteDe(const vb::Variant& v)
{
    // Null, empty and unconvertible values all become an empty string, so the drawing and entry
    // code can use any cell value without handling errors.
    if (v.isNull() || v.isEmpty()) return {};
    try {
        return vb::CStr(v);
    } catch (const vb::Erreur&) {
        return {};
    }
}

} // namespace grid
