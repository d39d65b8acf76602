#pragma once
// One box of the VAT return (a rubric): its typed value, the lines that sum the data rows into it
// and the dependencies into which it carries each change of its number. A rubric that totals
// others is never recomputed: each source pushes its own changes into it.

#include "vatreturn/valeurs.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vatreturn {

class TAttributs;
class TCalculTVA;

// The tagged value of a rubric: a number, a date (days since 30/12/1899) or a text.
struct TValeur
{
    enum class Genre { Nombre, Date, Texte };
    Genre genre = Genre::Nombre;
    double nombre = 0; // the number, or the date
    QString texte;

    static TValeur Nombre(double x) { return { Genre::Nombre, x, {} }; }
    static TValeur Date(TDateTime d) { return { Genre::Date, d, {} }; }
    static TValeur Texte(const QString& t) { return { Genre::Texte, 0, t }; }
    // Values of the same kind compare by value; a number and a date by their numbers; a text
    // equals only a text.
    bool operator==(const TValeur& autre) const;
};

class TItemRubrique
{
public:
    // A summing line: the data rows it lets through add (or subtract) their amount.
    struct TLigneRubrique
    {
        QString Compte;      // account root; empty matches every account
        QString TypeTaux;    // "9" matches any
        QString CategorieAV; // "9" matches any
        int TypeCumul = 1;   // -1 subtracts the amount made positive, +1 adds it
        int Sens = 1;        // +1 takes only positive amounts, -1 only negative ones
    };
    // A rubric that receives every change of this one's number, with a sign.
    struct TDependance
    {
        QString CodeImprime;
        QString CodeRubrique;
        int Sens = 1;
        TItemRubrique* Rubrique = nullptr; // not owned; null until linked, or when none has the id
    };

    // One data row as the lines read it: its attributes, and the amount read at most once.
    class LigneDonnee
    {
    public:
        explicit LigneDonnee(const TAttributs& attributs);
        const QString& Compte() const { return m_compte; }
        const QString& TypeTaux() const { return m_typeTaux; }
        const QString& CategorieAV() const { return m_categorie; }
        // MONTANT through XMLISONombreToDouble, read on first need.
        double Montant() const;

    private:
        QString m_compte, m_typeTaux, m_categorie, m_montantTexte;
        mutable bool m_lu = false;
        mutable double m_montant = 0;
    };

    using Evenement = std::function<void(TItemRubrique&)>;

    // From the attributes of a RUBRIQUE element; the form code is the set's current one.
    TItemRubrique(TCalculTVA& calcul, const TAttributs& attributs);
    virtual ~TItemRubrique();
    TItemRubrique(const TItemRubrique&) = delete;
    TItemRubrique& operator=(const TItemRubrique&) = delete;

    void AddLigne(const TAttributs& attributs);
    void AddDependance(const TAttributs& attributs);
    void InitLiensDependances();

    int GetLignesCount() const { return static_cast<int>(m_Lignes.size()); }
    const std::vector<std::unique_ptr<TLigneRubrique>>& Lignes() const { return m_Lignes; }
    const std::vector<std::unique_ptr<TDependance>>& Dependances() const { return m_Dependances; }

    TValeur GetValeur() const { return m_Valeur; }
    // Stores the value (a number through CleanDouble), marks and notifies the change, and carries
    // the change of the number into the dependencies, depth first. The current value changes nothing.
    void SetValeur(const TValeur& valeur);
    void SetValeur(double valeur) { SetValeur(TValeur::Nombre(valeur)); }

    double GetAsDouble() const;
    // The value read as a date (days since 30/12/1899; 0 for a number or text rubric never set).
    TDateTime GetAsDate() const;
    QString GetAsString() const;
    QString GetAsXML() const;
    void SetAsXML(const QString& texte);

    void FillFromLigneDonnee(const TAttributs& attributs);
    void FillFromLigneDonnee(const LigneDonnee& ligne);
    // The same when the set already knows which lines have a root the row's account begins with
    // (their numbers, in order): the other lines could not match.
    void FillFromLignesDeRacine(const LigneDonnee& ligne, const std::vector<int>& lignes);
    void Ajouter(double montant);
    void Arrondir();
    void DoOnChange();
    void SetForce() { m_Force = true; }

    QString LongId() const { return m_CodeImprime + m_CodeRubrique; }
    const QString& CodeImprime() const { return m_CodeImprime; }
    const QString& CodeRubrique() const { return m_CodeRubrique; }
    // 'D' date, 'N' number, 'T' text.
    char Type() const { return m_Type; }
    const QString& Condition() const { return m_Condition; }
    int Longueur() const { return m_Longueur; }
    bool Force() const { return m_Force; }
    bool EstPositif() const;

    Evenement OnChange;

private:
    TCalculTVA* m_Calcul;
    QString m_CodeImprime;
    QString m_CodeRubrique;
    char m_Type = 'N';
    QString m_Condition;
    int m_Longueur = 9;
    TValeur m_Valeur;
    std::vector<std::unique_ptr<TLigneRubrique>> m_Lignes;
    std::vector<std::unique_ptr<TDependance>> m_Dependances;
    bool m_Force = false;

    double NombreStocke() const;
    void AjouteSiCorrespond(const TLigneRubrique& ligne, const LigneDonnee& donnee);
    TDateTime DateStockee() const;
};

} // namespace vatreturn
