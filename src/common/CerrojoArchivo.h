#pragma once

#include <QString>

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

private:
    qintptr m_archivo = -1;
    bool m_tomado = false;
};

} // namespace norvane
