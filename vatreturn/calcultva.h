#pragma once
// The rubric set of one VAT return: built from the rubric definitions file, filled from the VAT
// data file (lines, dependencies, rounding, period fields) or restored from a stored return, and
// written as the result file. Its owner (the return window) sets the three file names, calls
// CreateRubriques then FillRubriques, connects OnRubriqueChange and calls Archive at each close.
// Rubrics are kept in definition order under their long identifier (form code + rubric code);
// lookups are linear and blind to case, the first defined wins.

#include "vatreturn/itemrubrique.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vatreturn {

class TAttributs;
class TLecteurXML;

class TCalculTVA
{
public:
    // Dependency chains longer than this are refused when the definitions are read: a change is
    // carried down the chain by nested calls.
    static constexpr int ProfondeurMaximale = 1000;
    // Bounds of a definitions file: the real sets hold a few hundred rubrics, and every data row
    // is offered to every line.
    static constexpr int RubriquesMaximales = 10000;
    static constexpr int LignesMaximales = 50000;
    static constexpr int DependancesMaximales = 50000;

    TCalculTVA();
    virtual ~TCalculTVA();
    TCalculTVA(const TCalculTVA&) = delete;
    TCalculTVA& operator=(const TCalculTVA&) = delete;

    void CreateRubriques();
    void FillRubriques();
    TItemRubrique* GetRubriqueByIdLong(const QString& idLong) const;
    // True when the result file was written whole; false, with nothing written, when an existing
    // result file cannot be replaced. The file is written beside and renamed over the target only
    // when whole: a failed write (a full disk) leaves the previous result as it was and fails.
    bool Archive();
    void DoOnRubriqueChange(TItemRubrique& rubrique);

    // The rubrics in definition order.
    int Count() const { return static_cast<int>(m_Rubriques.size()); }
    TItemRubrique& Rubrique(int i) const { return *m_Rubriques[static_cast<size_t>(i)].rubrique; }

    // What the rubrics read of their set.
    const QString& ImprimeCourant() const { return m_ImprimeCourant; }
    bool Rempli() const { return m_Rempli; }
    bool Rechargement() const { return m_Rechargement; }

    // The result file's bytes, as Archive writes them.
    QByteArray TexteResultat() const;

    std::function<void(TItemRubrique&)> OnRubriqueChange;
    QString m_FichierDonnees;
    QString m_FichierRubriques;
    QString m_FichierResultat;

    // The handlers of the readers (public as the readers call them).
    void CreateRubOnStartTag(const QString& nom, const TAttributs& attributs);
    void CreateRubOnEndTag(const QString& nom);
    void InitLiensDependances();
    void FillRubOnStartTag(TLecteurXML& lecteur, const QString& nom, const TAttributs& attributs);
    void FillRubDonneeOnStartTag(const QString& nom, const TAttributs& attributs);
    void FillRubArchiveOnStartTag(const QString& nom, const TAttributs& attributs);
    void FillRubriquesEntete(const QString& nom, const TAttributs& attributs);
    void FillRubriquesFromLigneDonnee(const TAttributs& attributs);
    void FillRubriquesSpef();

private:
    struct Entree
    {
        QString cle;
        std::unique_ptr<TItemRubrique> rubrique;
    };
    std::vector<Entree> m_Rubriques;
    QHash<QString, int> m_Index; // case-folded long identifier: the first rubric that has it
    int m_NombreLignes = 0;
    int m_NombreDependances = 0;
    // The lines of the number rubrics by account root, made when the fill starts: a data row goes
    // only to the lines whose root its account begins with, in the set's order.
    struct IndexLignes;
    std::unique_ptr<IndexLignes> m_IndexLignes;
    QString m_ImprimeCourant;
    TItemRubrique* m_RubriqueCourante = nullptr;
    bool m_Rempli = false;
    bool m_Rechargement = false;

    TItemRubrique& RubriqueRequise(const QString& code) const;
    void VerifieCycles() const;
    void EcritResultat(const std::function<void(const QString&)>& ecrit) const;
    qsizetype TailleTexteResultat() const;
    void IndexeLignes();
};

} // namespace vatreturn
