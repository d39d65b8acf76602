#pragma once
// The company calendar: its store, its day lists and its day tests.
//
// Each company keeps its calendar marks in its own small database "date.mdb" (found without
// regard to case, made from the data folder's master "Date.mdb" when missing):
//   JFeriesForces (Date, Ferie)   Ferie true: a company holiday; false: the legal holiday of that
//                                 date is cancelled for this company
//   JFeriesHebdo (Jour, Ferie)    the weekly closing days, Jour 0 = Monday ... 6 = Sunday
//   JoursAlarmes (Date, DateLue, TexteAlarme)
// The legal holidays live in "Calend.ini", above the data folder, section "Calendrier": keys
// JoursFeriesLI ("DDMM@...", the fixed ones, French defaults when empty) and JoursFeriesLV
// ("DDMMYYYY@...", the movable ones, entered date by date). That file is shared by every company
// of the data folder; changing it is asked first.
//
// Ouvre loads the lists when a company is opened, Ferme empties them; the day tests answer from
// them whether the calendar window is shown or not, and the day counts of the core services ask
// them through core::ServicesCalendrier.

#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace dialogs {

inline const QString FichierCalendrier = QStringLiteral("Date.mdb");
inline const QString FeriesFixesDefaut = QStringLiteral("0101@0105@0805@1407@1508@0111@1111@2512");

// The tables of "Date.mdb"; the data folder's master copy is made from them.
void declareStructureCalendrier(core::schema::Registre& r);

// The one conversion between the two weekday numberings: a weekday as vb::Weekday counts it
// (1 = Sunday ... 7 = Saturday, as JourChome does) to the index of the weekly closing flags and of
// JFeriesHebdo.Jour (0 = Monday ... 6 = Sunday).
int IndexHebdo(int jourSemaineVb);

// The selection and the last day count of the calendar, shared with the day counts.
struct TypePeriodeCalendrier
{
    vb::Variant Debut;
    vb::Variant Fin;
    int JourChome = 0; // 1 Sunday ... 7 Saturday; 0 none
    int NbJours = 0;
    int NbOuvrables = 0;
    int NbOuvres = 0;
    int NbChomes = 0;
    vb::Variant DernierOuvre;
    vb::Variant DernierOuvrable;
    vb::Variant DernierChome;
};

// The calendar of the open company, one per process.
struct EtatCalendrier
{
    QString feriesFixes; // "DDMM@..."
    QString feriesVariables; // "DDMMYYYY@..."
    QString feriesAnnules; // "@DDMMYYYY..."
    QString feriesSociete;
    QString alarmes;
    std::array<bool, 7> hebdo {}; // 0 = Monday ... 6 = Sunday
    dao::Database base; // the company's "date.mdb" while a company is open
    QString fichierIni; // Calend.ini, as a Windows path
    TypePeriodeCalendrier PeriodeCalendrier;
};
EtatCalendrier& etatCalendrier();

// ---------------------------------------------------------------- day tests

bool EstceUnJourFerieLegal(const QDate& date);
bool EstceUnJourFerieSociete(const QDate& date);
// False for a value that is no date.
bool EstCeUnJourHebdo(const vb::Variant& valeur);
bool EstUnJourAlarme(const QDate& date);
// The day and month stand in the fixed legal list (a company holiday cannot be set there).
bool EstUnFerieFixe(const QDate& date);

// Week numbers, weeks beginning on Monday: mode 1 the week of 1 January is week 1, mode 2 the
// first week of at least four days (ISO 8601), mode 3 the first full week (the days before it
// belong to the last week of the year before).
int NumeroSemaine(const QDate& date, int mode);
// The week rows a month needs (4, 5 or 6).
int NombreRangees(int annee, int mois);

// ---------------------------------------------------------------- the store

// The company just opened (core::dossier()): its calendar database and the day lists. Errors
// reach the caller.
void Ouvre();
// The company closes: the database is closed and the lists are empty.
void Ferme();
// The alarms due today or earlier, each in a box; read alarms of earlier days go.
void AfficheAlarmes();

// The legal holiday lists from Calend.ini and the cancelled ones from JFeriesForces.
void ChargeJoursFeries();
void ChargeJoursHebdo();
void SauveJoursHebdo();
void ChargeFeriesSociete();
void ChargeAlarmes();

// Switches the legal holiday of a date; the new state. A change of the movable list, which every
// company shares, is asked first; answered no, nothing changes.
bool BasculeFerieLegal(const QDate& date);
// Switches the company holiday of a date (never on a fixed legal day); the new state.
bool BasculeFerieSociete(const QDate& date);

QString LitAlarme(const QDate& date);
// An empty text (or only line breaks) deletes the alarm of the day.
void SauveAlarme(const QDate& date, const QString& texte);
// The box of an alarm: "i#" and the text in lines of 80 characters.
QString MessageAlarme(const QString& texte);

// The text of "&Informations" on a range (both ends given in any order); fills the counts of
// PeriodeCalendrier.
QString InformationsPeriode(const QDate& du, const QDate& au);

// ---------------------------------------------------------------- export

// What the export asks of the company layer for each target company.
class CiblesExportCalendrier
{
public:
    virtual ~CiblesExportCalendrier() = default;
    // May the current user change the set-up of that company?
    virtual bool Autorisee(const QString& code)
    {
        (void)code;
        return true;
    }
    // Claims the company against the other workstations for the time of the export; false when
    // another workstation has it open.
    virtual bool Reserve(const QString& code)
    {
        (void)code;
        return true;
    }
    virtual void Libere(const QString& code) { (void)code; }
};
// nullptr: the defaults again. The caller keeps ownership.
void installeCiblesExport(CiblesExportCalendrier* cibles);

struct BilanExport
{
    QStringList exportees;
    QStringList refusees; // the user lacks the right there
    QStringList occupees; // another workstation has it open
    QStringList echecs; // its calendar could not be written (nothing of it changed)
};

// The companies the export may go to: "code, TAB, name" of the data folder's companies, the open
// one left out.
QStringList SocietesExport();
// Copies the weekly closing days and JFeriesForces of the open company to each company named (by
// code), each in one transaction; alarms and Calend.ini stay. Tells the skipped ones in a box.
BilanExport ExporteCalendrier(const QStringList& codes);

} // namespace dialogs
