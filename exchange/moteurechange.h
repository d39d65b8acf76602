#pragma once
// The exchange engine as the program reaches it: one interface registered on the current owner
// of the process's state (`core::processus().enregistre<exchange::MoteurEchange>(...)`): the
// engine library QORECX loaded at start by the program (`MoteurBibliotheque`), a fake in tests.
// Texts are the system's; results as the engine gives them (true for yes).

#include <QString>
#include <memory>

namespace exchange {

class MoteurEchange
{
public:
    virtual ~MoteurEchange() = default;

    // The XML writer: a handle (non-zero), or 0 when the file cannot be made.
    virtual int Create_XmlWriter(const QString& fichier) = 0;
    virtual bool XmlWriter_AddStartTag(int ecrivain, const QString& element) = 0;
    virtual bool XmlWriter_AddAttributeToStartTag(int ecrivain, const QString& element, const QString& attribut,
        const QString& valeur)
        = 0;
    virtual bool XmlWriter_AddEndTag(int ecrivain, const QString& element) = 0;
    virtual bool Delete_XmlWriter(int ecrivain) = 0;

    virtual bool IsFileImportByEcx(const QString& fichier) = 0;
    virtual bool IsImportable(const QString& greffon) = 0;
    virtual bool IsExportable(const QString& greffon) = 0;
    virtual bool IsFileImportBy(const QString& greffon, const QString& fichier) = 0;
    virtual QString GetNomLongImp(const QString& greffon) = 0;
    virtual QString GetNomLongExp(const QString& greffon) = 0;
    virtual QString GetNomFichier(const QString& greffon) = 0;
    virtual QString GetNomFiltre(const QString& greffon) = 0;
    virtual bool ConvertFile2Ecx(const QString& greffon, const QString& source, const QString& cible) = 0;
    virtual bool ConvertEcx2File(const QString& greffon, const QString& source, const QString& cible) = 0;
    virtual bool ConvertEcx2Ecr(const QString& fichier, const QString& dossier) = 0;
    virtual bool VerifyEcxByXSD(const QString& fichier, QString& message) = 0;
    // Why the last conversion by a plug-in left no target; "" when it succeeded or nothing is known.
    virtual QString ErreurConversion() { return {}; }
    // An item of the balance information a plug-in asks before a balance export: its label, the
    // value (in: typed; out: kept or its default) and the input format; false for an item it does
    // not know, and for every item of a plug-in that asks nothing.
    virtual bool GetObjBalance(const QString& greffon, const QString& item, QString& libelle, QString& valeur,
        QString& format)
    {
        (void)greffon, (void)item, (void)libelle, (void)valeur, (void)format;
        return false;
    }
};

// The engine registered on the current owner; a VB error 48 ("Erreur de chargement de la DLL")
// when none is.
MoteurEchange& moteur();

// The engine library loaded from its path; `charge` false with the reason when it or one of its
// entry points is missing.
class MoteurBibliotheque : public MoteurEchange
{
public:
    MoteurBibliotheque();
    ~MoteurBibliotheque() override;
    bool charge(const QString& chemin, QString& erreur);

    int Create_XmlWriter(const QString& fichier) override;
    bool XmlWriter_AddStartTag(int ecrivain, const QString& element) override;
    bool XmlWriter_AddAttributeToStartTag(int ecrivain, const QString& element, const QString& attribut,
        const QString& valeur) override;
    bool XmlWriter_AddEndTag(int ecrivain, const QString& element) override;
    bool Delete_XmlWriter(int ecrivain) override;
    bool IsFileImportByEcx(const QString& fichier) override;
    bool IsImportable(const QString& greffon) override;
    bool IsExportable(const QString& greffon) override;
    bool IsFileImportBy(const QString& greffon, const QString& fichier) override;
    QString GetNomLongImp(const QString& greffon) override;
    QString GetNomLongExp(const QString& greffon) override;
    QString GetNomFichier(const QString& greffon) override;
    QString GetNomFiltre(const QString& greffon) override;
    bool ConvertFile2Ecx(const QString& greffon, const QString& source, const QString& cible) override;
    bool ConvertEcx2File(const QString& greffon, const QString& source, const QString& cible) override;
    bool ConvertEcx2Ecr(const QString& fichier, const QString& dossier) override;
    bool VerifyEcxByXSD(const QString& fichier, QString& message) override;
    QString ErreurConversion() override;
    bool GetObjBalance(const QString& greffon, const QString& item, QString& libelle, QString& valeur,
        QString& format) override;

private:
    struct Points;
    std::unique_ptr<Points> m;
};

} // namespace exchange
