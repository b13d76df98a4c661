#pragma once

#include <QString>

#include <optional>

namespace norvane {

// An exclusive lock on one byte of a file, held by the operating system for
// this opening of the file: any other holder, in another process or through
// another opening in this one, is refused until it is released, and the
// system drops it when the process dies, leaving nothing behind (the file
// itself stays, empty, owner-only). The byte may lie past the file's end.
class CerrojoArchivo
{
public:
    enum class Resultado { Tomado, Ocupado, Error };

    CerrojoArchivo() = default;
    ~CerrojoArchivo();
    CerrojoArchivo(const CerrojoArchivo &) = delete;
    CerrojoArchivo &operator=(const CerrojoArchivo &) = delete;

    // Takes byte `posicion` of `ruta` (created when missing) without
    // waiting; Error when the file cannot be opened (error says why).
    Resultado intentar(const QString &ruta, quint32 posicion, QString *error = nullptr);
    void liberar();
    bool tomado() const { return m_tomado; }

    // Whether an opening of `ruta`, in any process (this one's too), holds a
    // lock on a byte in [inicio, inicio + largo): false when the file does not
    // exist. Unknown where the system cannot tell it truthfully (no locks of
    // the open file to ask about, or an error).
    static std::optional<bool> algunoTomado(const QString &ruta, quint32 inicio, quint32 largo);

private:
    qintptr m_archivo = -1;
    bool m_tomado = false;
};

} // namespace norvane
