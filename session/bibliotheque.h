#pragma once
// Libraries of parameter sets: a database file that carries sets of one type of the table Param
// (the company's edition database) from one company to another. It holds the sets (Param, same
// rows and index as the company's), who wrote them (Init: Version, Logiciel) and their
// descriptions (Descriptifs). The toolbox keeps its procedures in "tbx" libraries
// (shell/boiteoutil.h); the edition designer its models, one edition code at a time, in "prm"
// libraries (editions/bibliothequeeditions.h). What differs between the two (descriptions, which
// set may come in, the numbers the imported sets take) is a virtual member with the plain case
// as default.

#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>

namespace session {

// One set as the library or the company holds it: every field of its row of Param.
struct EnsembleBibliotheque
{
    int numero = 0;
    QString nom;
    QList<QPair<QString, vb::Variant>> valeurs;
    QString descriptif;
    // The value of a field of the row (Null when the row has none).
    vb::Variant valeur(const QString& champ) const;
};

class BibliothequeParametrages
{
public:
    BibliothequeParametrages(const QString& type, const QString& extension);
    virtual ~BibliothequeParametrages() = default;

    const QString& type() const { return m_type; }
    const QString& extension() const { return m_extension; }
    // What the file dialog proposes: "PrmExp." + extension, "Fichiers " + extension + "|*." +
    // extension, and its title.
    QString NomPropose() const;
    QString Filtre() const;
    static QString TitreDialogue(bool exporter);

    // The library file chosen: another extension asks to choose again (true: choose again).
    bool RefuseExtension(const QString& fichier, bool& recommencer) const;
    // Exports the set of that number into the library (created when missing). True when exported.
    bool Exporte(int numero, const QString& fichier);
    // Imports every set of the type the library holds. The numbers they took, in the library's
    // order; none when nothing was imported (the reason has been shown).
    QList<int> Importe(const QString& fichier);

    // What the program writes into Init, and what it accepts there.
    static QString VersionBibliotheque();
    static QString LogicielBibliotheque();

protected:
    // The description of a set of the company, and a description to keep for an imported set.
    virtual QString Descriptif(int numero) const;
    virtual void EcritDescriptif(int numero, const QString& texte);
    // Whether a set of the library can come in: by default it has a name and a model.
    virtual bool EnsembleValide(const EnsembleBibliotheque& e) const;
    // Last word before anything is written, the library's content known (default: yes).
    virtual bool ConfirmeImport(const QString& fichier, const QString& logiciel, const QString& version,
        const QList<EnsembleBibliotheque>& ensembles);
    // The number the next imported set takes, `precedent` the one the set before took (0 for the
    // first); `pris` the numbers the type already has. 0 when none is left (the import stops).
    virtual int NumeroImport(int precedent, const QList<int>& pris) const;

private:
    QString m_type;
    QString m_extension;
};

} // namespace session
