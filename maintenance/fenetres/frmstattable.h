#pragma once
// "Statistiques de la base de données" (FrmStatTable): the described tables of the company
// database with their display names and record counts, in a grid; "&Champs;F6" opens the fields
// of the current table (StatField, "Champs de la table [...]"), "Inde&x;F7" its indexes
// (StatIndex, "Index de la table [...]"), and "&Imprimante;F5" or a double click on the grid
// prints the whole described structure as the edition "INTERNE", from this workstation's own
// work table (maintenance/statistiques.h decides what is described and writes the rows).

#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/dao/dao.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "print/proprietaire.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace maintenance {

// The design the three windows share: the grid in Picture1 with VScroll1 and Saisie, the buttons
// on BoutonPanel, the grid released at unloading.
class FenetreStatistique : public forms::Form, public grid::EvenementsScroll
{
public:
    static constexpr int BoutonQuitter = 0;

    ~FenetreStatistique() override;

    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };
    forms::Panel BoutonPanel { this, QStringLiteral("BoutonPanel") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Fills the grid from the database.
    virtual void InitDonneeScroll() = 0;
    virtual void Bouton_Click(int Index);
    grid::Scroll* Grille() const { return m_grille.get(); }

protected:
    struct Conception
    {
        const char* titre;
        int hauteur; // twips at loading
        const char* typeParametrage;
        long style;
        const char* contexteErreur; // "StatTable"...
    };
    FenetreStatistique(const QString& nom, const Conception& conception);

    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

    // False: the window says why and does not open.
    virtual bool PeutSOuvrir() = 0;
    virtual void AjouteColonnes() = 0;
    void colonne(const char* titreLong, const char* titreCourt, int largeur, int typeSaisie,
        const char* format, const char* formatAff, const char* identifiant, int style, int localisation);
    // The grid emptied, then holding these lines, each value under the identifier of its column.
    void remplit(const QStringList& colonnes, const QList<QList<vb::Variant>>& lignes);

private:
    void DefinitColonnes();
    void AfficheGrille();

    Conception m_conception;
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    bool m_activee = false;
};

class FrmStatTable : public FenetreStatistique, public print::ProprietaireImpression
{
public:
    static constexpr int BoutonChamps = 1;
    static constexpr int BoutonIndex = 2;
    static constexpr int BoutonImprimante = 3;

    FrmStatTable();

    // Keeps the printed title and the forbidden prefixes ("TMP//SYS"), then opens the window as a
    // child of `parent`.
    void ActiveForm(forms::Form* parent, const QString& titreEdition, const QString& racineInterdite = {});
    void InitDonneeScroll() override;
    void Bouton_Click(int Index) override;
    // 0 when the name begins with one of the forbidden prefixes, -1 otherwise.
    void VerifRacine(const QString& nom, int& resultat) const;
    // Called by the print engine: answers nothing, so that every value printed is the model's.
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;

    const QString& TitreEdition() const { return m_titreEdition; }
    const QString& RacineInterdite() const { return m_racineInterdite; }

protected:
    void Construit() override;
    void Form_Unload(int& Cancel) override;
    bool PeutSOuvrir() override;
    void AjouteColonnes() override;

private:
    void ImprimeStructure();
    void ouvreDetail(const QString& fenetre);

    QString m_titreEdition;
    QString m_racineInterdite;
};

// The fields (StatField) or the indexes (StatIndex) of one table.
class FenetreDetailTable : public FenetreStatistique
{
public:
    // Takes the company database's table of that name, sets the caption and opens the window as
    // a child of `parent`.
    void ActiveForm(forms::Form* parent, const QString& table, const QString& nomClair);

protected:
    FenetreDetailTable(const QString& nom, const Conception& conception, const char* prefixeTitre);
    void Construit() override;
    bool PeutSOuvrir() override;

    dao::TableDef m_table;

private:
    const char* m_prefixeTitre;
    QString m_titre;
    bool m_tableDonnee = false;
};

class StatField : public FenetreDetailTable
{
public:
    StatField();
    void InitDonneeScroll() override;

protected:
    void AjouteColonnes() override;
};

class StatIndex : public FenetreDetailTable
{
public:
    StatIndex();
    void InitDonneeScroll() override;

protected:
    void AjouteColonnes() override;
};

// Registers "FrmStatTable" with the shell's openers (arguments: the forbidden prefixes, as the
// menu gives them).
void enregistreFenetresStatistiques();

} // namespace maintenance
