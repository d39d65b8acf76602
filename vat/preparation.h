#pragma once
// The preparation of a VAT return: the four selections of the movements a return takes (VAT on
// debits, VAT on encashments, the encashment register, turnover of the rubric roots) in their
// selecting, negative and marking forms, the data file handed to the return library, with the
// set of movements it took kept in MouvementsTVA, and the rubric definitions file.
//
//     vat::PreparationTVA p;                // the period, the reference, the wizard's choices
//     const QString donnees = vat::EcritDonneesTVA(p);     // vb::Erreur on failure
//     const QString rubriques = vat::EcritRubriquesTVA();

#include "platform/vb/variant.h"
#include "vat/declaration.h"

#include <QString>

namespace vat {

// What the selections read of the return being made.
struct SelectionTVA
{
    vb::DateVB DateDebut;
    vb::DateVB DateFin;
    // The reference the marking forms write.
    QString ReferenceDeclaration;
    // The three boxes of the wizard's second page: VAT on debits, VAT on encashments, the register.
    bool Debits = true;
    bool Encaissements = true;
    bool Registre = true;
    // The control edition shown on screen: the register rows carry the entry number 0.
    bool EditionEcran = false;
};

// Each gives one Jet SQL statement on the company database. Rows: Compte, Reference, MontantTVA,
// DateTVA, Numero, Origine, Libelle, TypeTVA (and TypeTaux, CategorieAV for the turnover: one row
// per entry line under a root of the category and rate type of the rubric lines it meets, with
// that rate type and the category; the French batch "0" takes the accounts of that VAT kind or
// none, with the account's rate type, and leaves the lines an export ("4") or intra-community
// ("2") root takes; the lines of a pièce with a VAT line on encashment left out, their base
// coming with that VAT; the data file takes them summed by account, rate type and side);
// `miseAJour` gives the statement that writes the reference into the undeclared movements instead.
QString SqlEcrituresDebit(const SelectionTVA& s, bool negatif, bool miseAJour, bool mouvementsAnterieurs,
    bool avantPeriode = false);
QString SqlEcrituresEncaissement(const SelectionTVA& s, bool negatif, bool miseAJour,
    bool mouvementsAnterieurs, bool avantPeriode = false);
QString SqlRegistres(const SelectionTVA& s, bool negatif, bool miseAJour, bool mouvementsAnterieurs,
    bool avantPeriode = false);
QString SqlChiffreAffaires(const SelectionTVA& s, const QString& categorie, bool negatif, bool miseAJour,
    bool mouvementsAnterieurs, bool ventesSeules);

// The tax office as the wizard's first page holds it.
struct TresorerieTVA
{
    QString Recette;
    QString NumDossier;
    QString Cle;
    QString Cdi;
    QString CodeService;
    QString Nom;
    QString Adresse;
    QString AdresseSuite;
    QString CodePostal;
    QString Ville;
};

// Everything the data file is written from.
struct PreparationTVA
{
    DeclarationCourante Declaration; // reference, period, credit carried, final
    QString Regime; // the regime letter in use
    bool MouvementsAnterieurs = false;
    bool Debits = true;
    bool Encaissements = true;
    bool Registre = true;
    TresorerieTVA Tresorerie;
};

// The SelectionTVA of a preparation.
SelectionTVA SelectionDe(const PreparationTVA& p);

// Writes the data file "DonneesTVA.xml" (Windows-1252) in the private exchange folder and, in
// one workstation transaction, replaces the movements kept for the reference by those the file
// took (every voucher whose lines it took, those the turnover alone took among them, and the
// register rows); the file's full name. vb::Erreur on failure (nothing kept then).
QString EcritDonneesTVA(const PreparationTVA& p);
inline const QString NomDonneesTVA = QStringLiteral("DonneesTVA.xml");

// Writes the rubric definitions of the company's rubric tables to a new temporary file of the
// exchange folder ("Rub....TMP"); its full name. vb::Erreur on failure.
QString EcritRubriquesTVA();

// The folder of this run's exchange files, readable by its owner only (created on first use);
// vb::Erreur when it cannot be made.
QString DossierEchangeTVA();
// A new empty temporary file of that folder, the prefix ("Rub" by default, "Res" for a result) +
// a number.
QString FichierEchangeTVA(const QString& prefixe = QStringLiteral("Rub"));

// The number form of the exchange files: point, no grouping, no exponent, the shortest text
// that reads back as the same double (19.6 "19.6", -196 "-196").
QString NombreXML(double nombre);

} // namespace vat
