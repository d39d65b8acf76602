#pragma once
// A fake floppy unit for the tests of volume sets: drive E: of the machine root is a folder of a
// stated size, and the hands that swap its disks keep the disks taken out in a box, one folder
// per disk. The scripted screen calls them at each prompt titled "Disquettes".

#include "core/ecranscript.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>
#include <functional>

class Disquettes
{
public:
    Disquettes(const QString& racineMachine, const QString& dossier, qint64 taille)
        : m_unite(dossier + QStringLiteral("/unite"))
        , m_boite(dossier + QStringLiteral("/boite"))
    {
        QDir().mkpath(m_unite);
        QDir().mkpath(m_boite);
        vztest::ecrit(racineMachine + QStringLiteral("/lecteurs.ini"),
            ("[E]\nDossier=" + m_unite + "\nType=Amovible\nTaille=" + QString::number(taille) + "\n").toUtf8());
    }

    QString unite() const { return m_unite; }
    QString disque(int n) const { return m_boite + u'/' + QString::number(n); }
    int dansLeLecteur() const { return m_courant; }

    // Writing: the disk in the unit goes into the box, a new blank disk takes its place.
    void metUneVierge(int numero)
    {
        sort();
        QDir().mkpath(m_unite);
        m_courant = numero;
    }
    // Reading: the disk of that number comes out of the box (0: the last one of the box).
    void metLeDisque(int numero)
    {
        if (numero == 0) numero = nombre();
        sort();
        QDir().rename(disque(numero), m_unite);
        m_courant = numero;
    }
    // Every disk back in the box.
    void range() { sort(); }
    // The highest disk number, in the box or in the unit.
    int nombre() const
    {
        int n = QDir(m_unite).exists() ? m_courant : 0;
        for (const QString& d : QDir(m_boite).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            n = qMax(n, d.toInt());
        return n;
    }

private:
    void sort()
    {
        if (m_courant > 0 && QDir(m_unite).exists()) {
            QDir(disque(m_courant)).removeRecursively();
            QDir().rename(m_unite, disque(m_courant));
        }
        m_courant = 0;
    }

    QString m_unite;
    QString m_boite;
    int m_courant = 1;
};

// The scripted screen with the hands that swap disks: `mains` sees every "Disquettes" prompt
// before the script answers it.
class EcranDisquettes : public core::EcranScript
{
public:
    std::function<void(const vb::BoiteMessage&)> mains;
    int MontreMessage(const vb::BoiteMessage& boite) override
    {
        if (mains && boite.titre == QLatin1String("Disquettes")) mains(boite);
        return EcranScript::MontreMessage(boite);
    }
};
