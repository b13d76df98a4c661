#pragma once

#include "load/checks/TiposRips.h"

#include <QString>
#include <memory>

namespace norvane {

class CerrojoRemision;
class LoadContext;

extern const QString kMsgEsperaFacturas; // "      Esperando a que otro equipo termine de almacenar sus facturas"

// The turn to store invoices: the invoice files whose duplicate control
// looks across remissions (the provider's invoices, the administrator's
// totals) are stored by one load at a time over every workstation. A
// file's look-ups do not see another load's uncommitted rows, so two
// remissions that share invoice numbers, loaded at once, would both store
// them; taken before the file's transaction opens and given back once it
// has ended, the turn lets the later load find the earlier one's invoices.
// One key for every provider: the code an invoice is stored under may not
// be the control file's.
class TurnoFacturas
{
public:
    explicit TurnoFacturas(LoadContext &ctx);
    ~TurnoFacturas();
    TurnoFacturas(const TurnoFacturas &) = delete;
    TurnoFacturas &operator=(const TurnoFacturas &) = delete;

    // Whether the files of this type and layout take the turn in this load.
    bool necesario(TipoArchivo tipo, Estructura estructura) const;
    // Takes the turn (at once when held). While another load holds it the
    // step log says so once (kMsgEsperaFacturas) and the load waits,
    // letting the interface run; false, nothing held, when the operator
    // cancels meanwhile. Throws FallaArchivo when it cannot be asked: the
    // file is not stored without it.
    bool tomar();
    void liberar();

    // The key of the turn among the locks of EspacioCerrojo::Facturas.
    static const QString kClave;

private:
    LoadContext &m_ctx;
    std::unique_ptr<CerrojoRemision> m_cerrojo;
};

} // namespace norvane
