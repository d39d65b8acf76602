#include "company/historiquesauvegarde.h"

#include "company/liencomptable.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/modbase.h"
#include "print/documentxml.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichieratomique.h"
#include "platform/win/fichiers.h"
#include "platform/win/systeme.h"
#include "platform/xml/document.h"

#include <functional>

namespace company {

namespace {

    const QString kVide
        = QStringLiteral("<?xml version=\"1.0\" "
                         "encoding=\"UTF-8\"?>\n<historique><sauvegardes/><restaurations/></historique>\n");

    // Loads the file's text (a new history when it is empty), lets `change` work on the document
    // and writes it back; all under the file's lock.
    void metAJour(const std::function<void(qorxml::Document&)>& change)
    {
        const QString chemin = win::cheminLinux(HistoriqueSauvegarde::fichier());
        const bool ok = win::metAJourFichier(
            chemin, [&](const QByteArray& contenu, bool existe) -> std::optional<QByteArray> {
                qorxml::Document document;
                document.LoadXml(existe && !contenu.trimmed().isEmpty() ? QString::fromUtf8(contenu) : kVide);
                change(document);
                return document.Xml().toUtf8();
            });
        if (!ok) throw vb::Erreur(vb::ErrAccesFichier, QStringLiteral("Erreur d'accès au chemin/fichier"));
    }

    QString dateFichier(const QString& chemin)
    {
        if (!core::FichierExiste(chemin) && !core::DossierExiste(chemin)) return {};
        const std::optional<win::TempsFichier> t = win::GetFileTime(core::SansAntislash(chemin));
        return t ? vb::CStr(vb::Variant(vb::depuisQDateTime(t->derniereEcriture))) : QString();
    }

    // The company record DefSte as the recordset XML document's root element; empty without an
    // open company or when the document cannot be built.
    QString xmlDefSte()
    {
        dao::Database& db = core::base().DbDossier;
        if (db.isNothing()) return {};
        try {
            dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("DefSte"));
            QString xml;
            try {
                const qorxml::Document d = print::DocumentXMLRecordset(rs);
                if (const qorxml::Element racine = d.Root()) xml = racine.Xml();
            } catch (const vb::Erreur&) {
            }
            rs.Close();
            return xml;
        } catch (const vb::Erreur&) {
            return {};
        }
    }

} // namespace

QString HistoriqueSauvegarde::fichier()
{
    return core::AvecAntislash(core::programme().RepDonnees) + QStringLiteral("svgrst.irs");
}

void HistoriqueSauvegarde::Init(bool sauvegarde, const QString& dossier, const QString& origine)
{
    Entree e { sauvegarde, win::GetComputerName().trimmed(), win::GetUserName().trimmed(),
        vb::CStr(vb::Now()), dossier };
    const QString origineDate = origine.isEmpty() ? QString() : dateFichier(origine);
    const QString defSte = sauvegarde ? xmlDefSte() : QString();
    metAJour([&](qorxml::Document& document) {
        qorxml::Element racine = document.Root();
        qorxml::Element liste
            = racine.FirstChild(sauvegarde ? QStringLiteral("sauvegardes") : QStringLiteral("restaurations"));
        if (!liste)
            liste = racine.AppendChild(
                sauvegarde ? QStringLiteral("sauvegardes") : QStringLiteral("restaurations"));
        qorxml::Element entree
            = liste.AppendChild(sauvegarde ? QStringLiteral("sauvegarde") : QStringLiteral("restauration"));
        entree.SetAttribute(QStringLiteral("computername"), e.computername);
        entree.SetAttribute(QStringLiteral("osuser"), e.osuser);
        entree.SetAttribute(QStringLiteral("appuser"), etatLien().UtilisateurCourant);
        entree.SetAttribute(QStringLiteral("date"), e.date);
        entree.SetAttribute(QStringLiteral("dossier"), dossier);
        entree.SetAttribute(QStringLiteral("resultat"), QString());
        if (sauvegarde) {
            qorxml::Element d = entree.AppendChild(QStringLiteral("defste"));
            if (!defSte.isEmpty()) {
                d.SetXml(defSte);
                d.SetName(QStringLiteral("defste"));
            }
        } else if (!origine.isEmpty()) {
            if (!origineDate.isEmpty()) entree.SetAttribute(QStringLiteral("origine-date"), origineDate);
            entree.SetAttribute(QStringLiteral("origine"), origine);
        }
    });
    m_entree = e;
}

void HistoriqueSauvegarde::Close(bool sauvegarde, bool ok)
{
    if (!m_entree || m_entree->sauvegarde != sauvegarde) return;
    const Entree e = *m_entree;
    m_entree.reset();
    const QString resultat = ok
        ? QStringLiteral("Ok")
        : QStringLiteral("La ") + (sauvegarde ? QStringLiteral("sauvegarde") : QStringLiteral("restauration"))
            + QStringLiteral(" n'a pu aboutir.");
    metAJour([&](qorxml::Document& document) {
        const qorxml::Element liste = document.Root().FirstChild(
            sauvegarde ? QStringLiteral("sauvegardes") : QStringLiteral("restaurations"));
        if (!liste) return;
        const QList<qorxml::Element> entrees
            = liste.Children(sauvegarde ? QStringLiteral("sauvegarde") : QStringLiteral("restauration"));
        for (auto it = entrees.rbegin(); it != entrees.rend(); ++it) {
            qorxml::Element x = *it;
            if (x.GetAttribute(QStringLiteral("computername")) == e.computername
                && x.GetAttribute(QStringLiteral("osuser")) == e.osuser
                && x.GetAttribute(QStringLiteral("date")) == e.date
                && x.GetAttribute(QStringLiteral("dossier")) == e.dossier
                && x.GetAttribute(QStringLiteral("resultat")).isEmpty()) {
                x.SetAttribute(QStringLiteral("resultat"), resultat);
                return;
            }
        }
    });
}

} // namespace company
