#pragma once
// ClsAna: one analytic post of PosteAna (code, name, family).

#include "server/objetenregistrement.h"

namespace server {

class ClsAna : public ObjetEnregistrement
{
public:
    ClsAna();
    ~ClsAna() override;

    using ObjetEnregistrement::Init;
    // Message switch off, then a new post under `id`, or under the next free code when empty
    // (given back): true whether or not the post exists.
    bool Lit(QString& id);
    bool Positionne(const QString& id) override;
    QString NextFreeCode(const QString& apres = QString()) override;
    bool InitIdSaisi(QString& code, bool nonCreation = false);
    int Maj(bool seulementMontants = false) override;
    bool Supprime(const QString& id, bool depuisListe = false);

    QString vCode() const { return m_code; }
    void setCode(const QString& code) { change(m_code, code); }
    QString vNom() const { return m_nom; }
    void setNom(const QString& nom) { change(m_nom, nom); }
    QString vCodeFam() const { return m_famille; }
    void setCodeFam(const QString& famille) { change(m_famille, famille); }

    dao::Recordset vTable() const override;
    QString NomTable() const override { return QStringLiteral("PosteAna"); }

protected:
    bool charge(QString& id, int mode) override;
    bool curseurOuvert() const override;
    void reinitialise() override { m_reponseSilencieuse = false; }
    // In debug mode the errors of the class initialisation reach the caller.
    bool piegeClasseInit() const override;
    void messageInexistant(const QString& code) override;
    void videNom() override { m_nom.clear(); }

private:
    QString m_code, m_nom, m_famille;
    // The answer to the overwrite question while the object is silent.
    bool m_reponseSilencieuse = false;
};

} // namespace server
