#pragma once
// What the list window frmQORListe decides, without a widget: the descriptor it is given (Init),
// the buttons string, the owner protocol (FromQorListe, FROMQORIMPR), the saved view and the
// SELECT it opens with the owner's and the filters' conditions, the page of rows over the
// recordset with its current line, the background reading and the change watch, the marks, the
// deletions, the totals, the search box and the keys. The window draws the page this class
// describes and forwards its events here; tests drive it without a display.

#include "lists/parametres.h"
#include "lists/requete.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"
#include "print/affichage.h"
#include "print/proprietaire.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace lists {

class Liste;

// One control of the button panel: a button (action, caption, key label, key code, picture,
// changes-the-rows flag) or a check box (action, caption, ticked).
struct BoutonListe
{
    int action = 0;
    QString legende;
    bool coche = false;
    QString libelleTouche;
    int codeTouche = 0;
    QString image;
    bool modifie = false;
    bool cochee = false; // check box: its initial value
    bool separateur = false; // an empty entry: a gap between groups
};
using print::FormatChamp;

// The entries of a buttons string, gaps included; entries that cannot be read are left out.
QList<BoutonListe> DecoupeBoutons(const QString& boutons);

inline constexpr int ActionsListe = 21; // actions 0 to 20
inline constexpr int ActionLigneChangee = -1;
inline constexpr int ActionAvantRelecture = -4;

// The owner of a list: it receives every action and reads the chosen rows back from the list.
// An owner may unload the list inside any call-back. It is also the linked window of the view's
// parameters (FeuilleParametres).
// The print engine's call-backs (FROMQORIMPR) reach it through the list; an owner that does not
// print answers Empty.
class ProprietaireListe : public FeuilleParametres, public print::ProprietaireImpression
{
public:
    virtual ~ProprietaireListe() = default;
    virtual void FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton) = 0;
    // Row changes (-1) reach a window owner only while it is visible.
    virtual bool RecoitChangementsLigne() const { return true; }
};

// What the logic asks of its window.
class EcranListe
{
public:
    virtual ~EcranListe() = default;
    virtual void Redessine() { }
    virtual void Decharge() { }
    virtual void TitreChange(const QString& titre) { (void)titre; }
    virtual void RafraichirVisible(bool visible) { (void)visible; }
};

// The arguments of Init, as the opener hands them from the descriptor.
struct InitListe
{
    QString TypeVue;
    QString NomDb;
    QString Table;
    QString SqlDefaut;
    QString Boutons;
    ProprietaireListe* Feuille = nullptr;
    bool MultiSelect = false;
    bool BoutonsHoriz = false;
    bool ToutSelectionner = false;
    QString ParamType;
    QString Titre;
    int LargBouton = 0;
    QString NomParent;
    QString NomFeuille;
    bool Simple = false;
    int IconCreerIndex = 0;
    bool ModeStat = false;
    bool GestionTotaux = false;
    long NumVueForcee = -1;
    // The fields that identify a row; the primary index of the table when empty.
    QStringList ChampsID;
};

// A column of the page: the recordset field, its title, width and format.
struct ColonneListe
{
    QString nom; // the recordset field
    QString cle; // source table "." source field, or the alias of a computed column
    QString titre;
    int largeur = 0; // column units
    QString format;
    int type = 0;
    bool numerique = false;
    bool totalisable = false;
    double total = 0;
};

// One drawn row: its bookmark, its texts, marked, its colour rule's colour (-1 none).
struct LignePage
{
    QByteArray signet;
    QList<vb::Variant> valeurs;
    bool marquee = false;
    long couleur = -1;
};

// What a key did, for the window.
struct ResultatTouche
{
    bool consommee = false;
    int bouton = -1; // the button to click (its action)
    bool creer = false; // the create icon
    bool rechercheEchec = false;
};

// A list is the owner of the jobs printed from it (it forwards the call-backs to its own owner)
// and their main data source.
class Liste : public print::ProprietaireImpression, public print::SourceEdition
{
public:
    Liste();
    ~Liste();
    Liste(const Liste&) = delete;
    Liste& operator=(const Liste&) = delete;

    void Init(const InitListe& init);
    void setEcran(EcranListe* ecran) { m_ecran = ecran; }
    // Loads the views, the initial view, its recordset. False when nothing could be opened.
    bool Charge();
    // Closes the recordsets (the position is the window's). An owner closes the list this way when
    // it is done with it: the window then goes.
    void Ferme();
    bool Fermee() const { return m_fermee; }
    bool alive() const { return *m_vivante; }

    // ---- descriptor and owner
    const InitListe& init() const { return m_init; }
    QString GetType() const { return m_init.TypeVue; }
    QString GetTable() const { return m_init.Table; }
    QString GetTitre() const { return m_init.Titre; }
    QString GetBoutons() const { return m_init.Boutons; }
    ProprietaireListe* GetFeuille() const { return m_init.Feuille; }
    QString GetNomFeuille() const { return m_init.NomFeuille; }
    const QList<BoutonListe>& boutons() const { return m_boutons; }
    int codeToucheAction(int action) const;
    bool NoUnload = false;
    bool FlagModif = false;
    bool EditionEnCours = false;
    QString MessageSiVide;
    QString Caption() const { return m_caption; }
    // The check box states, by action.
    bool Coche(int action) const;
    void setCoche(int action, bool valeur);

    // Sends an action to the owner; false when the list was unloaded meanwhile.
    bool EnvoieAction(int action);
    // A button clicked: true when the window must unload afterwards.
    bool CliqueBouton(int action, bool visible = true, bool actif = true);
    void CliqueCoche(int action);
    // Closing by the user: true when the closing is refused.
    bool DemandeFermeture();
    vb::Variant FROMQORIMPR(int& msg, QList<vb::Variant>& args) override;
    void FixeEditionEnCours(bool enCours) override { EditionEnCours = enCours; }
    dao::Recordset JeuEnregistrements() override { return m_rs; }

    // ---- view and SQL
    dao::Database& GetDb() { return m_db; }
    dao::Recordset& GetRcs() { return m_rs; }
    long IDVue() const { return m_vue.id; }
    const Vue& vue() const { return m_vue; }
    QString GetRequete() const { return m_sql; }
    QString GetRequeteRcs() const { return m_sqlRcs; }
    QString OrderBy() const;
    bool SetVue(long id);
    bool SetSql(const QString& sql);
    void TitreListe(const QString& texte);
    const QList<ColonneListe>& colonnes() const { return m_colonnes; }
    bool vueModifiee() const { return m_vueModifiee; }
    // The presentation was changed by the user (columns, colours, heights).
    void MarqueVueModifiee() { m_vueModifiee = true; }
    // Writes the presentation into the current view, when it was changed (or `flForce`), after
    // asking ("avant d'en activer une autre" with `avantAutreVue`); a view that cannot be
    // modified is saved as a new view under the name the user gives.
    void EnregPropListe(bool flForce = false, bool avantAutreVue = false);
    // The view's row-colour rules, compiled against the recordset; the view counts as changed.
    void SetCouleurs(const QList<RegleCouleur>& regles);
    // The text lines drawn per record (1 to 20); the view counts as changed.
    void SetLignesParEnreg(int lignes);

    // ---- conditions (kept apart, joined when the statement is opened)
    void AddWherePrincipal(const QString& condition);
    void AddWhere(const QString& condition, bool distinctRow = false);
    void setFiltreListe(const QString& condition);
    QString FiltreListe() const { return m_filtreListe; }
    void setFiltreAuto(const QString& condition);
    // The filter of the filter or search dialog: its lines become a condition (with the joins
    // their fields need); an empty list removes the filter. A filter the engine refuses says so
    // and the previous one stays. The owner is told (-1).
    void TraiteFiltre(const QList<LigneFiltre>& conditions);
    const QList<LigneFiltre>& ConditionsFiltre() const { return m_conditionsFiltre; }
    bool filtreEnCours() const { return !m_filtreListe.isEmpty() || !m_filtreAuto.isEmpty(); }
    // The statement with every condition: the view's SELECT with the conditions in its WHERE.
    QString RequeteComplete(const QString& sql) const;

    // ---- rows and page
    void setTaillePage(int lignes);
    int taillePage() const { return m_taillePage; }
    int ligneCourante() const { return m_ligne; }
    QList<LignePage> Page();
    // Moves the current row: 0 first, 1 last, 2 and 5 absolute, 3 relative, 4 bookmark. False
    // when the row did not change.
    bool Positionne(long saut, int typePosit = 3, const QByteArray& signet = {});
    long AbsolutePosition() const;
    vb::Variant MoveFirst();
    vb::Variant MoveNext();
    vb::Variant MovePrevious();
    vb::Variant MoveLast();
    bool EOF_() const { return m_eof; }
    bool BOF_() const { return m_bof; }
    // One key field: its value; several: their texts joined with ";" (GetIDValeurs gives the values).
    vb::Variant GetID(bool flAff = false);
    // The values of the key fields of the current row, in their order; empty when there is no row.
    QList<vb::Variant> GetIDValeurs(bool flAff = false);
    // The chosen row's value of a field named by its reference (table "." field): the recordset's
    // field whose source is that field, else that field of the list's table read at the row's
    // key. False (nothing written) without a row or such a field.
    bool ValeurChoisie(const QString& reference, vb::Variant& valeur);
    // GetID of the row of that bookmark; the recordset comes back to where it was.
    vb::Variant GetIDSignet(const QByteArray& signet);
    bool EnregValide();
    static long BkmToLong(const QByteArray& signet);
    void RegenereRcs(const std::optional<QString>& nouvelleCondition = std::nullopt);
    void SynchroAff(bool x);

    // ---- background reading and change watch (each timer tick)
    void Tick();
    bool lectureTerminee() const { return m_luJusquAuBout; }
    long RecordCount() const;
    bool TestRecordCount();
    bool refreshVisible() const { return m_refreshVisible; }
    QString TexteTotal() const;

    // ---- marks, deletion, totals
    static constexpr int CapaciteMarques = 32000;
    void Selectionne(bool deselectionSeule = false);
    bool IsMarque(const QByteArray& signet) const;
    long NbrSelect();
    long NbrTotal();
    long DeselectionGlobale();
    // Every row marked (the inverse mode with no exception); the marks inverted (the mode swapped,
    // the entries kept).
    void SelectionneTout();
    void InverseSelection();
    QString TexteMarques() const;
    // The marks as kept: the rows' bookmarks, which are the marked rows, or with
    // MarquesInversees the rows left out of "every row".
    const QList<QByteArray>& Marques() const { return m_marques; }
    bool MarquesInversees() const { return m_inverse; }
    int Delete();
    int DeleteSelect();
    bool totauxAffiches() const { return m_totauxAffiches; }
    // Switches the totals line; false (with the message) when no column is totalisable.
    bool BasculeTotaux();
    void CalculeTotaux();
    void setTotalisable(int colonne, bool oui);

    // ---- search
    int colonneRecherche() const { return m_colonneRecherche; }
    // Another search column empties the search text, unless it was chosen by its name
    // (`garderTexte`: the field chooser).
    void setColonneRecherche(int colonne, bool garderTexte = false);
    // The text of the search box: the window's box writes it, ChercherPremier sets it.
    QString texteRecherche() const { return m_texteRecherche; }
    void setTexteRecherche(const QString& texte) { m_texteRecherche = texte; }
    QString titreRecherche() const;
    // Searches the text in the search column (a first or the next match); false when not found
    // (the message is shown unless silent).
    bool ChercheValeur(const QString& texte, bool suivant, bool silencieux = false);
    // The column named `champ` becomes the search column, the value goes into the search text, and
    // the first row that equals or starts with it becomes current, silently.
    bool ChercherPremier(const QString& champ, const vb::Variant& valeur);

    // ---- sorting and columns (lists/colonnes.cpp)
    // The column of the first (rang 0) or second (1) sort key, -1 when none, and its direction.
    int ColonneTri(int rang, bool* descendant = nullptr) const;
    // Sorts on a column (ordre 20 descending, 21 ascending), as first key or as second key.
    bool ModifOrderBy(int ordre, int colonne, bool triPrimaire = true);
    // A click on a column title: sorts on it (again on the first key: reversed; with Shift,
    // another column becomes the second key); the column becomes the search column.
    bool CliqueTitre(int colonne, bool shift);
    QString GetChampFromOrderBy() const;
    // The field a column shows (its source table in `table`), or its expression for a computed one.
    QString ReferenceColonne(int colonne, QString* table = nullptr, bool garderAlias = false) const;
    // Column edits, which mark the view modified: a field added before column `avant` (-1 at the
    // end; a hidden column that shows it is shown again), a column removed (never the list's
    // key nor the last one), moved (dropped on `vers`), resized (0 hides it).
    bool AjouteColonne(const QString& reference, int avant);
    bool RetireColonne(int colonne);
    bool DeplaceColonne(int de, int vers);
    void LargeurColonne(int colonne, int largeur);
    bool ColonneRetirable(int colonne) const;
    // The presentation commands of the rows' menu on one column, which mark the view modified:
    // its title and its display format (blank: the field's own), and the fixed columns (a column
    // not fixed fixes the columns up to it; a fixed one frees the columns from it on).
    void SetTitreColonne(int colonne, const QString& titre);
    void SetFormatColonne(int colonne, const QString& format);
    void BasculeColonneFixe(int colonne);
    bool ColonneFixe(int colonne) const { return colonne >= 0 && colonne < m_vue.colFixe; }
    // The statement with its Memo sort keys (by field or by a column's alias) written on their
    // first 50 characters, "Left$(<champ>, 50)", as the engine sorts them.
    QString TriMemos(const QString& sql) const;

    // ---- keys (the window's key preview)
    ResultatTouche ToucheBas(int keyCode, int shift);
    int ancre() const { return m_ancre; }

private:
    bool appliqueColonnes(const QString& sql, const QList<ColonneListe>& attributs, int recherche);
    void notifieLigne();
    void reconstruitFiltree(const QString& condition);
    bool m_depuisPremiere = false;
    bool activeVue(const Vue& vue);
    void nouveauRecordset();
    void construitColonnes();
    void luJusquAuBout();
    QByteArray signetCourant() const;
    bool vaA(const QByteArray& signet);
    void recalePage(int ligne);
    QByteArray chercheMarque(int& direction, int mode);
    long compteTable() const;
    QString conditions() const;
    void compileCouleurs();
    QList<CritereCouleur> m_criteres;
    long couleurLigne();

    InitListe m_init;
    EcranListe m_defautEcran;
    EcranListe* m_ecran = &m_defautEcran;
    std::shared_ptr<bool> m_vivante;
    QList<BoutonListe> m_boutons;
    QList<bool> m_coches;
    QString m_caption;
    QString m_titreVue;

    dao::Database m_db;
    bool m_dbPropre = false; // opened here (NomDb), closed here
    dao::Recordset m_rs;
    bool m_fermee = false;
    Vue m_vue;
    bool m_vueModifiee = false;
    QString m_sql;
    QString m_sqlRcs;
    QString m_sqlVerifie; // the last view statement found fit to run
    QString m_sqlPrepare; // and what it runs as (TriMemos)
    // The values given for the parameters of the statement they were asked for, kept while
    // the same statement is opened again (filters, sorts, re-readings).
    QString m_parametresDe;
    QList<ParametreRequete> m_parametres;
    bool resoutParametres(QString& complete);
    QString triMemosLu(const QString& sql) const; // TriMemos, kept for the state of the file
    QString composeRequete(const QString& sql) const; // RequeteComplete, not kept
    QString m_wherePrincipal;
    QString m_whereListe;
    bool m_distinctRow = false;
    QString m_filtreListe;
    QString m_filtreAuto;
    QList<LigneFiltre> m_conditionsFiltre;
    QString m_fromFiltre; // the view's FROM with the joins of the filter, when it needs some
    bool m_silencieux = false;
    QList<ColonneListe> m_colonnes;

    int m_taillePage = 20;
    int m_ligne = 0;
    QByteArray m_haut; // the top row of the page
    bool m_eof = false;
    bool m_bof = false;
    long m_derniereNotifiee = -2;
    bool m_relecture = false;
    bool m_affichage = true;
    QByteArray m_signetSuspendu;

    bool m_luJusquAuBout = false;
    long m_compteLu = 0;
    QByteArray m_signetLecture;
    long m_pasLecture = 10;
    long m_indicateur = -1;
    double m_dureeOuverture = 0;
    bool m_refreshVisible = false;

    QList<QByteArray> m_marques; // sorted by BkmToLong
    bool m_inverse = false;
    bool m_inverseDefaut = false;
    int m_ancre = 0;
    int m_derniereTouche = 0;
    bool m_totauxAffiches = false;

    int m_colonneRecherche = 0;
    QString m_critereRecherche;
    QString m_texteRecherche;
};

} // namespace lists
