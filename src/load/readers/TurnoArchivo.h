#pragma once

#include "load/checks/TiposRips.h"

#include <QString>
#include <memory>
#include <vector>

namespace norvane {

class CerrojoRemision;
class LoadContext;

extern const QString kMsgEsperaFacturas; // "      Esperando a que otro equipo termine de almacenar sus facturas"
extern const QString kMsgEsperaArchivo;  // "      Esperando a que otro equipo termine de almacenar su archivo " + type

// The turn to store a data file whose duplicate control looks beyond its
// own remission (the provider's invoices, the administrator's totals, the
// consultations, emergencies, hospital stays and newborns of any
// remission): such a file's table is stored by one load at a time over
// every workstation. A file's look-ups do not see another load's
// uncommitted rows, so two remissions that share invoices or service
// lines, loaded at once, would both store them; taken before the file's
// transaction opens and given back once it has ended, the turn lets the
// later load find the earlier one's rows. One key per table for every
// provider: the code a line is stored under may not be the control file's.
// The users are looked up within their remission, whose lock suffices.
//
// The invoices are the exception: every load that stores them takes their
// turn, duplicate control or not, since the database marks each invoice's
// current copy as its copies come (MarcaCopias.h), one provider's at a
// time. A set of one provider holds the invoices' key shared and its
// provider's exclusive: loads of different providers do not wait for each
// other. A consolidated set ("9999999999"), whose lines name any provider,
// holds the invoices' key exclusive.
class TurnoArchivo
{
public:
    explicit TurnoArchivo(LoadContext &ctx);
    ~TurnoArchivo();
    TurnoArchivo(const TurnoArchivo &) = delete;
    TurnoArchivo &operator=(const TurnoArchivo &) = delete;

    // Whether the files of this type and layout take the turn in this load.
    bool necesario(TipoArchivo tipo, Estructura estructura) const;
    // Takes the turn of the file's table (at once when held). While another
    // load holds it the step log says so once (kMsgEsperaFacturas for the
    // invoice files, else kMsgEsperaArchivo and the type), and who holds it
    // where the engine tells (describirSesiones's words), and the load
    // waits, letting the interface run; false, nothing held, when the
    // operator cancels meanwhile. Throws FallaArchivo when it cannot be
    // asked: the file is not stored without it.
    bool tomar(TipoArchivo tipo, Estructura estructura);
    void liberar();

    // The key of a table's turn among the locks of EspacioCerrojo::Facturas
    // (the invoices and the totals share claveTurnoFacturas()).
    static QString clave(const QString &tabla);

private:
    // The step log's line that names who holds the turn's `clave`, where
    // the engine tells it.
    void decirQuienTiene(const QString &clave);

    LoadContext &m_ctx;
    // Held in the order taken, and given back together.
    std::vector<std::unique_ptr<CerrojoRemision>> m_cerrojos;
    QString m_clave;
};

} // namespace norvane
