#pragma once
// Scroll, the owner-drawn data grid of the entry and consultation windows.
//
// A host window creates one Scroll per grid, gives it its controls (through an Ecran, see
// grid/ecran.h) and itself (EvenementsScroll, the call-backs), sets the Style bits, describes the
// columns, calls FinParam, fills the grid (Donnee/DonneeL for a memory grid, JeuEnregistrement for
// a recordset grid) and calls Refresh; it then forwards the mouse, resize, scroll-bar and focus
// events of its controls. The grid draws every line itself, lays the entry field over the current
// cell and calls its host back when the cursor leaves or enters a cell or a line.
//
// Lines are numbered from 1. A memory grid keeps every cell; a recordset grid keeps the bookmark
// of every line it has reached and the values of the current line only, and writes a changed line
// back to its record when the cursor leaves it. A recordset grid reads all its bookmarks when it
// is loaded (JeuEnregistrement), up to LignesMax lines (the rows beyond are left, with a warning),
// so its CurMaxLigne is whole at once and no unfinished read holds the file afterwards (under the
// rollback journal it would keep the other workstations' commits out).

#include "grid/colonne.h"
#include "grid/ecran.h"
#include "grid/evenements.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QVector>
#include <optional>

namespace grid {

// Style bits of the grid.
namespace style {
    constexpr long SetFormatLigne = 0x1;
    constexpr long CelluleLostFocus = 0x2;
    constexpr long CelluleGotFocus = 0x4;
    constexpr long Memoire = 0x8;
    constexpr long LigneGotFocus = 0x10;
    constexpr long LigneLostFocus = 0x20;
    constexpr long RetourEntete = 0x40;
    constexpr long Recordset = 0x80;
    constexpr long SansLigneLibre = 0x100;
    constexpr long TriParEntete = 0x200;
    constexpr long PopupColonnes = 0x400;
    constexpr long Complement = 0x800;
    constexpr long FormatParCellule = 0x1000;
    constexpr long ColonnesFixes = 0x2000;
    constexpr long ComplementValider = 0x4000;
    constexpr long SimpleClick = 0x8000;
    constexpr long ForcerSortie = 0x10000;
    constexpr long PremiereColonneFixe = 0x20000;
    constexpr long SansComplementPopup = 0x40000;
    constexpr long ModificationColonnage = 0x80000;
    constexpr long LigneLibreDirecte = 0x100000;
} // namespace style

// The operation under way (Cause), besides the move codes.
namespace cause {
    constexpr int Insere = 1;
    constexpr int Supprime = 2;
    constexpr int RetourEntete = 64;
    constexpr int CurLig = 100;
    constexpr int Curcol = 101;
    constexpr int MoveCellule = 102;
    constexpr int Souris = 103;
    constexpr int Barre = 104;
    constexpr int Repos = 106;
    constexpr int Saisie = 107;
    constexpr int Redessin = 108;
    constexpr int Redimension = 109;
} // namespace cause

// Move codes of Deplacement.
namespace deplacement {
    constexpr int Suivante = -1;
    constexpr int Precedente = -2;
    constexpr int Haut = -3;
    constexpr int Bas = -4;
    constexpr int PageHaut = -5;
    constexpr int PageBas = -6;
    constexpr int Premiere = -7;
    constexpr int Derniere = -8;
    constexpr int Insertion = 1;
    constexpr int Suppression = 2;
    constexpr int Ligne = 6;
    constexpr int PremiereSaisissable = 7;
    constexpr int SansMouvement = 8;
    constexpr int Tri = 9;
} // namespace deplacement

// Mouse modes (CurMode).
namespace mode {
    constexpr int Aucun = 0;
    constexpr int Entete = 101;
    constexpr int Bordure = 102;
    constexpr int DeplaceAilleurs = 103;
    constexpr int DeplaceSurPlace = 104;
} // namespace mode

// The most lines a recordset grid shows.
constexpr int LignesMax = 32767;
// Memory grids of at most this many lines sort in memory; longer ones through a table.
constexpr int LignesTriMemoire = 39;
// Where the entry field waits while no cell is edited.
constexpr int GaucheParquee = 1000000;

class Complement;

class Scroll
{
public:
    Scroll();
    ~Scroll();
    Scroll(const Scroll&) = delete;
    Scroll& operator=(const Scroll&) = delete;

    // ------------------------------------------------ controls and host
    void ecran(Ecran* e) { m_ecran = e; }
    Ecran* ecran() const { return m_ecran; }
    // The host window: every call-back goes to it. Also sets its scale to pixels.
    void Form(EvenementsScroll* hote);
    EvenementsScroll* Form() const { return m_hote; }
    dao::Database DataBase() const { return m_base; }
    void DataBase(const dao::Database& b) { m_base = b; }
    dao::Recordset Recordset() const { return m_rs; }
    void Recordset(const dao::Recordset& rs) { m_rs = rs; }

    // ------------------------------------------------ settings
    long Style() const { return m_style; }
    void Style(long v) { m_style = v; }
    int Maxligne() const { return m_maxLigne; }
    void Maxligne(int v) { m_maxLigne = v; }
    int HauteurLigne() const { return m_hauteurLigne; }
    void HauteurLigne(int v) { m_hauteurLigne = v; }
    int HauteurTitre() const { return m_hauteurTitre; }
    void HauteurTitre(int v);
    QString NomScroll() const { return m_nomScroll; }
    void NomScroll(const QString& v) { m_nomScroll = v; }
    QString TypeParametrage() const { return m_typeParametrage; }
    void TypeParametrage(const QString& v) { m_typeParametrage = v.left(10); }
    void Optimisation(int v) { m_optimisation = v == -1; }
    int MajEcran() const { return m_majEcran ? -1 : 0; }
    void MajEcran(int v);
    void Barre(int v) { m_barre = v != 0; }
    void SansBarre(int v) { m_sansBarre = v != 0; }
    int ScrollPrincipal() const { return m_scrollPrincipal; }
    void ScrollPrincipal(int v) { m_scrollPrincipal = v; }
    int ProblemeResolution() const { return m_problemeResolution; }
    void ProblemeResolution(int v) { m_problemeResolution = v; }
    int ModePlacementInitial() const { return m_modePlacementInitial ? -1 : 0; }
    void ModePlacementInitial(int v) { m_modePlacementInitial = v != 0; }
    void Onglet(int v) { m_onglet = v != 0; }
    long CouleurInverse() const { return m_couleurInverse.value_or(0); }
    void CouleurInverse(long v) { m_couleurInverse = v; }
    long CouleurCaret() const { return m_couleurCaret; }
    void CouleurCaret(long v) { m_couleurCaret = v; }
    int StyleCaret() const { return m_styleCaret; }
    void StyleCaret(int v) { m_styleCaret = v; }
    void CurseurFormColor(int v) { m_curseurFormColor = v != 0; }
    double TauxInverse() const { return m_tauxInverse ? -1 : 0; }
    void TauxInverse(double v) { m_tauxInverse = v != 0; }
    double Cours() const { return m_cours; }
    void Cours(double v);
    void SaisieSansTraite(int v);
    void RefreshUtilisateur(int v) { m_refreshUtilisateur = v != 0; }
    void ErrScroll(long v) { m_errScroll = v; }
    long ErrScroll() const { return m_errScroll; }
    int Cause() const { return m_cause; }
    void Cause(int v) { m_cause = v; }
    int MargeBas() const { return m_margeBas; }
    void MargeBas(int v) { m_margeBas = v; }
    int MargeDroite() const { return m_margeDroite; }
    long ForeColor() const;
    void ForeColor(long v);
    long BackColor() const;
    void BackColor(long v);
    void ListeColOrigine(const QString& v) { m_listeColOrigine = v.trimmed(); }
    void ListeComplOrigine(const QString& v) { m_listeComplOrigine = v.trimmed(); }
    void ListeColNonGereOrigine(const QString& v) { m_listeColNonGereOrigine = v.trimmed(); }

    // ------------------------------------------------ state read by hosts
    int CurLig() const { return m_curLig; }
    void CurLig(int ligne);
    int CurMaxLigne() const { return m_curMaxLigne; }
    void CurMaxLigne(int v) { m_curMaxLigne = v; }
    QString Curcol() const;
    void Curcol(const QString& identifiant);
    int NbLigne() const { return m_nbLigne; }
    int NumDernColAff() const { return m_numDernColAff; }
    bool DansScroll() const { return m_dansScroll; }
    int CurMode() const { return m_curMode; }
    int NumColSurvol() const { return m_numColSurvol; }
    int PremiereLigneAff() const { return m_premiereLigneAff; }
    bool EnregistrementPerdu() const { return m_enregistrementPerdu; }
    bool DonneesPresentes() const { return m_donneesPresentes; }
    bool LigneModifiee() const { return m_ligneModifiee; }
    int NumColCourante() const { return m_numColCourante; }
    // The bookmark of each line of a recordset grid reached so far ("" for a line without record).
    const QList<QByteArray>& Signets() const { return m_signets; }
    // A recordset grid is reading its bookmarks (only while JeuEnregistrement runs).
    bool LectureEnCours() const { return m_lectureEnCours; }

    // ------------------------------------------------ set-up and geometry
    void FinParam(bool parametrageGere = false);
    bool InitFnctTaille(bool drapeau = false);
    int DimColonne(int type = 0, const QString& colonne = QString());
    void Refresh(bool relire = true);
    // The geometry InitFnctTaille computed: header cells (row 0) and text areas of the visible cells.
    QRect zoneTexte(int colonne, int rang) const;
    QRect zoneSaisie(int colonne, int rang) const;
    QRect ZoneLignes() const { return m_zoneLignes; }

    // ------------------------------------------------ columns
    void AddCol(const ColonnePtr& c, std::optional<vb::Variant> avant = std::nullopt);
    void DeleteCol(const vb::Variant& cle);
    ColonnePtr GetCol(const QString& identifiant);
    int GetNumCol(const QString& identifiant, bool message = true);
    QString GetIdentifiant(int position) const;
    bool Localisation(const QString& identifiant, int masque) const;
    int NbCol() const { return static_cast<int>(m_colonnes.size()); }
    long WhatColor(const vb::Variant& colonne) const;
    bool IsBold(const vb::Variant& colonne) const;
    void LetColStyle(const QString& identifiant, int valeur, const QString& quoi);
    // The column at a position (1-based), null outside.
    ColonnePtr colonne(int position) const;

    // ------------------------------------------------ cells and lines
    vb::Variant Donnee(int index);
    vb::Variant Donnee(const QString& identifiant);
    void Donnee(int index, const vb::Variant& valeur);
    void Donnee(const QString& identifiant, const vb::Variant& valeur);
    vb::Variant DonneeL(int ligne, int index);
    vb::Variant DonneeL(int ligne, const QString& identifiant);
    void DonneeL(int ligne, int index, const vb::Variant& valeur);
    void DonneeL(int ligne, const QString& identifiant, const vb::Variant& valeur);
    // The text the cell shows, formatted as drawn ("" for an unknown column).
    QString TexteAffiche(int ligne, const QString& identifiant);
    void JeuEnregistrement(const QString& source);
    // False when the record could not be written: the line stays modified and current.
    bool EcritLigne(const QString& identifiant = QString());
    int Insere();
    int Supprime();
    bool SupprimeDirect(int ligne);
    void EffaceDonnee(int de = 0, std::optional<int> a = std::nullopt, bool sansRafraichir = false);

    // ------------------------------------------------ painting
    void AffCellule(int ligne, int colonne, bool sansCopie = false);
    void AffLigne(int ligne, bool sansCopie = false);
    void AffCurseur();
    void RefreshPicture();
    void DessinSepHeader(int colonne);
    void AttributsTitre(std::optional<QString> nom = std::nullopt, std::optional<double> taille = std::nullopt,
        std::optional<long> couleur = std::nullopt, std::optional<double> italique = std::nullopt,
        std::optional<double> gras = std::nullopt, std::optional<double> souligne = std::nullopt);
    // The display format of a column.
    QString FormatAffichage(const Colonne& c) const;

    // ------------------------------------------------ navigation
    bool Deplacement(std::optional<int> touche = std::nullopt, std::optional<int> ligne = std::nullopt,
        std::optional<vb::Variant> colonne = std::nullopt, std::optional<int> ordre = std::nullopt);
    bool MoveCellule(int ligne, const QString& identifiant);
    bool PositDirect(int ligne);
    bool FirstSaisissable(int position) const;
    bool IsLastSaisissable(int position) const;
    QString GetFirstSaisissable() const;

    // ------------------------------------------------ focus and the edit cycle
    int GotFocus();
    void SetFocus();
    int SaisieLostFocus();
    bool TraitementLostFocus();
    bool Saisie() const { return m_saisie; }
    void Saisie(int v);

    // ------------------------------------------------ mouse, resize, scroll bar
    void MouseDown(int bouton, int shift, double x, double y, bool enEntete = false);
    void MouseMove(int bouton, int shift, double x, double y, bool enEntete = false);
    void MouseUp(int bouton, int shift, double x, double y);
    void Resize();
    void VScrollChange();
    int GetColSurvol(double x, double y) const;
    int GetLigneSurvol(double x, double y) const;
    void MouseLig(int bouton, int shift, double x, double y);

    // ------------------------------------------------ sorting
    void TriScroll(std::optional<int> colonne = std::nullopt, std::optional<int> ordre = std::nullopt);
    void CreeTable(const QString& nom, const QString& champ, int type, int taille);
    void CreeField(const QString& table, const QString& nom, int type, int taille);
    void CreeIndex(const QString& table, const QString& nom, const QString& champs, int primaire, int unique);

    // ------------------------------------------------ stored layouts (table SysScroll of the company)
    // The layout in use: the ID of its row, 0 before the first.
    long IdParametrage() const { return m_idParametrage; }
    // The complement list in force ("A//B//").
    QString ChampsComplCourant() const { return m_champsComplCourant; }
    // Applies the stored layout of that identity; nothing when its row is gone.
    void ChangeParametrage(long id);
    // Loads and applies a stored layout by its identity; false when its row is gone.
    bool ChargeColonnage(long id);
    // Writes the current arrangement into the layout in use when it differs; with `demander`,
    // asks first.
    void StockerParametrage(bool demander = false);
    // Back to the arrangement the host built (Ctrl+Alt+O); the layout in use stays the same.
    void RestitutionEnvironnementOrigine();
    bool ChargeTaille(const vb::Variant&, const QString& cle);
    void StockeTaille(const vb::Variant&, const vb::Variant&) { }
    // The grid list and the complement list of the current columns, as layouts store them.
    QString ListeGrille() const;
    QString ListeComplement() const;

    // ------------------------------------------------ header popup and complement
    // Rebuilds ChampsComplCourant from the columns.
    void ActualiseZoneComplement();
    // The complement window is built anew at its next opening.
    void ComplAReactiver();
    bool ComplementAutorise() const { return m_complementAutorise; }
    bool ComplementActif() const { return m_complementActif; }
    // The complement asks its host for the description labels by column number rather than
    // by identifier.
    void LibelleParNumero(bool v) { m_libelleParNumero = v; }
    // Sets the titles of a column and redraws its header cell.
    void ChangeTitreColonne(Colonne& c, const QString& titreLong, const QString& titreCourt);
    // The popup of a right click on the header (called by MouseDown).
    void PopupEntete();
    // Opens the complement on the current line (the field `identifiant` first) and writes the
    // values validated there back into the line.
    void ActiveComplement(const QString& identifiant = QString());

private:
    // Geometry and set-up.
    int limiteColonnes() const;
    int nombreIndex() const;
    void memoriseOrigine();
    void dimensionneTable();
    void regleSaisie();
    bool saisieSelonRegle() const;
    void colonneCourante(int position);

    // Data.
    bool memoire() const { return m_style & style::Memoire; }
    bool recordset() const { return m_style & style::Recordset; }
    bool surIdentifiant() const { return !m_optimisation; }
    vb::Variant& cellule(int ligne, int index);
    vb::Variant litDonnee(int ligne, const QString& identifiant);
    vb::Variant valeurVide(const Colonne& c, const vb::Variant& v) const;
    void ecritDonneeIndex(int ligne, int index, const vb::Variant& valeur);
    void ecritDonneeIdentifiant(int ligne, const QString& identifiant, const vb::Variant& valeur);
    bool vaALigne(int ligne);
    bool ligneVisible(int ligne) const;
    bool aSignet(int ligne) const;
    void positionneSignet(int ligne);
    // Reads the bookmarks of a recordset grid until the recordset ends or the grid holds
    // LignesMax lines (then warns when rows are left).
    void litSignets();
    void arreteLecture();
    void chargeTampon(int ligne = 0);
    void chargeLigne(int ligne);
    void copieTamponDansChamps(const QString& identifiant);
    void videLigne(int ligne);
    void donneAuControle(int ligne);
    ColonnePtr colonneParIndex(int index) const;
    vb::Variant champ(const QString& nom);

    // Painting.
    void dessineCadre(bool sansCopie = false);
    void dessineCelluleTitre(int colonne);
    void dessineSeparateur(int colonne);
    void dessineFondColonnes();
    void redessineLignes(bool drapeau = false);
    void appelSetFormatLigne(int ligne = 0);
    void dessineCaret(bool effacer);
    void recopieZone(const QRect& r);
    void recopieZoneEntete(const QRect& r);
    void decaleLignes(int dy, const QRect& r);
    QString texteCellule(int ligne, const Colonne& c);
    void couleursCurseur();
    void ligneVersEcran(int ligne);

    // Navigation.
    bool deplacementRefuse(int code, std::optional<int>& ligne);
    void changeLigne(int code, int ligne = 0);
    void rechercheAvant(std::optional<int> touche);
    void rechercheArriere();
    void appelLigneGotFocus();
    void place();
    void remetCurseur();

    // Focus and the edit cycle.
    void placeSaisie();
    void enregistreSaisie();
    vb::Variant valeurTapee(const Colonne& c, bool& vide);
    void sauveLigne();
    void restaureLigne();
    bool appelCelluleLostFocus();
    void appelCelluleGotFocus();
    bool colonneCouranteSaisissable() const;

    // Mouse.
    bool dansEntete(double y, bool enEntete) const;
    void traitRedimension(int colonne);
    void finRedimension();
    void finDeplacementColonne(double x, double y);
    void confineDeplacement(Cible cible, int haut);
    void remetSaisieOuCurseur();
    void effaceFantome();

    // The data table and the line buffer hold the data index `numero`.
    void assureIndex(int numero);

    // Stored layouts.
    dao::Recordset ouvreSysScroll(const QString& index);
    void choisitParametrage();
    void litParametrage(dao::Recordset& rs);
    void appliqueParametrage(QString environnement, QString champsScroll, QString champsCompl);
    QString environnementCourant(bool hautPicture = true) const;
    void declareColonnesOrigine();
    bool appartientACle(dao::Recordset& rs) const;
    void fermeComplement();

    // Header popup.
    void popupAjoutColonnes(const QList<ColonnePtr>& candidats);
    void popupSupprimeColonne();
    void popupAjoutComplement(const QList<ColonnePtr>& candidats);
    void popupChoisitVue(long id);
    void popupEnregistre();
    void popupEnregistreSous();
    void popupSupprimeVue();
    void enleveAutresDefauts();
    void finCommandePopup();
    void debutDeplacementColonne();

    // Sorting.
    void triTable(const Colonne& c, bool croissant);
    void triInsertion(const Colonne& c, bool croissant);
    bool ligneVide(int ligne);
    dao::Database baseDeTri();

    Ecran* m_ecran = nullptr;
    EvenementsScroll* m_hote = nullptr;
    dao::Database m_base;
    dao::Recordset m_rs;
    // The workstation's own database of the sort tables, in a workspace of its own so that its
    // transaction never takes in the company database.
    dao::Workspace m_wsTri;
    dao::Database m_baseTri;
    QString m_cheminTri;

    long m_style = 0;
    int m_maxLigne = 0;
    int m_hauteurLigne = 0;
    int m_hauteurTitre = 0;
    int m_hauteurEntete = 0;
    QString m_nomScroll;
    QString m_typeParametrage;
    bool m_optimisation = false;
    bool m_majEcran = false;
    bool m_barre = false;
    bool m_sansBarre = false;
    int m_scrollPrincipal = -1;
    int m_problemeResolution = 0;
    bool m_modePlacementInitial = false;
    bool m_onglet = false;
    // The picture lies on a tab control that the screen knows.
    bool surOnglet() const;
    // The picture's margins to the window's right and bottom edges, as Resize keeps them.
    void calculeMarges();
    std::optional<long> m_couleurInverse;
    long m_couleurCaret = 0xC0C0C0;
    int m_styleCaret = StyleTraitPlein;
    bool m_curseurFormColor = false;
    bool m_tauxInverse = false;
    double m_cours = 0;
    bool m_refreshUtilisateur = false;
    long m_errScroll = 0;
    int m_cause = 0;
    int m_margeBas = 0;
    int m_margeDroite = 0;
    QString m_listeColOrigine, m_listeComplOrigine, m_listeColNonGereOrigine;

    QList<ColonnePtr> m_colonnes;
    // Memory mode: line 1..Maxligne by data index 1..N (index 0 of each unused).
    QVector<QVector<vb::Variant>> m_table;
    // Recordset mode: the current line's values and which were read.
    QVector<vb::Variant> m_tampon;
    QVector<bool> m_colonneLue;
    QList<QByteArray> m_signets;
    // The reading of the bookmarks while the recordset loads: a clone of it on the last row read.
    dao::Recordset m_rsLecture;
    bool m_lectureEnCours = false;
    bool m_ligneModifiee = false;
    bool m_donneesPresentes = false;
    bool m_enregistrementPerdu = false;
    int m_curLig = 0;
    int m_curMaxLigne = 0;
    int m_numColCourante = 0;
    int m_premiereLigneAff = 0;
    int m_nbLigne = 0;
    int m_numDernColAff = 0;
    bool m_grilleInitialisee = false;
    std::optional<bool> m_saisieFixee;
    bool m_saisie = false;
    int m_saisieDemandee = 0;
    bool m_colonneSaisissable = false;
    // Row 0: header cells; rows 1..NbLigne: text areas (and entry areas).
    QVector<QVector<QRect>> m_zonesTexte;
    QVector<QVector<QRect>> m_zonesSaisie;
    int m_colonnesZonesSaisie = 0;
    QRect m_zoneLignes;
    bool m_celluleEnCours = false;
    bool m_dansScroll = false;
    bool m_parametrageGere = false;
    QString m_champsComplCourant;
    QString m_champsScrollOrigine, m_champsComplOrigine, m_environnementOrigine;
    QSize m_tailleOngletOrigine; // the tab control's size as the host built it (Onglet)
    Police m_policeTitre;
    bool m_policeLue = false;
    long m_couleurTexteTitre = 0;
    long m_couleurFondCurseur = 0, m_couleurBordCurseur = 0;
    int m_styleCurseur = StyleTraitInvisible;
    bool m_setDonneeLigneCourante = true;
    int m_largeurForm = 0, m_hauteurForm = 0;
    int m_niveauAffichage = 0;
    bool m_curseurMasque = true;
    bool m_copieParCellule = true;
    bool m_enDeplacement = false;
    bool m_ligneQuittee = true;
    // The line left could not be written back: the move stops on it.
    bool m_ecritureRefusee = false;
    QVector<vb::Variant> m_sauvegardeLigne;
    QString m_sauvegardeDefaut;

    // Mouse.
    int m_curMode = 0;
    int m_numColSurvol = 0;
    int m_colVoisine = 0;
    double m_xAppui = 0;
    bool m_boutonAppuye = false;
    bool m_colonneEnDeplacement = false;
    bool m_fantomeAffiche = false;
    QRect m_zoneFantome;
    bool m_parametrageEnCours = false;
    bool m_enteteFantome = false;

    // Stored layouts and complement.
    long m_idParametrage = 0;
    bool m_complementAutorise = false;
    bool m_complementActif = false;
    bool m_libelleParNumero = false;
    // The complement shown on the current line, whose zones hold its fields meanwhile.
    Complement* m_complementOuvert = nullptr;
    bool champDuComplement(int ligne, const QString& identifiant) const;
    // The grid's own current column, whether the complement is shown or not.
    QString colonneGrille() const;
};

} // namespace grid
