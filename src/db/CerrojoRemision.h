#pragma once

#include <QString>

namespace norvane {

class MonitorProceso;

// What a lock's key names. Each kind has keys of its own: a key of one
// never meets the same key of another.
enum class EspacioCerrojo : quint8 {
    Remision, // provider code and remission number: a load of it
    Facturas, // a load storing its invoices (one at a time across workstations)
};

// Whether a lock excludes every other holder of its key, or only an
// exclusive one: shared holders of a key run beside each other.
enum class ModoCerrojo : quint8 { Exclusivo, Compartido };

// The lock a load holds on one remission (provider code and remission
// number, as one key) for as long as it works on it, so that two
// workstations never load the same remission at once; the same machinery
// serves the other kinds of EspacioCerrojo. The database or the operating
// system holds it for the connection or the process: it dies with them and
// no crash leaves it behind. Keys compare without regard to letter case.
// Each engine's form comes from its lock provider (ProveedorCerrojos).
class CerrojoRemision
{
public:
    virtual ~CerrojoRemision() = default;
    // Takes the lock without waiting: false when another load holds it.
    // Throws DbError when it cannot be asked.
    virtual bool intentar() = 0;
    // Gives it back (also when the object goes).
    virtual void liberar() = 0;

    // Takes the lock, waiting while another holds it: the step log gets
    // `aviso` once (none when empty), the interface runs, and every 100 ms
    // it asks again. False, nothing held, when the operator cancels
    // meanwhile. Throws DbError.
    bool esperar(MonitorProceso &monitor, const QString &aviso = {});
};

} // namespace norvane
