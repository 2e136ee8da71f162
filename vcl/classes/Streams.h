// Streams: TStream and its memory, file and string kinds.
//
// Positions and sizes are in bytes. Read/Write move at most Count bytes and
// return how many they moved; ReadBuffer/WriteBuffer insist on all of them
// (EReadError "Stream read error" / EWriteError "Stream write error").
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/classes/TypInfo.h"

namespace vcl {

class TComponent;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
    VCL_DECLARE_CLASS(TStream, TObject)
public:
    TStream() = default;

    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // The new position; EStreamError for a position before the start.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    virtual int64_t GetSize();
    virtual void SetSize(int64_t NewSize);

    int64_t GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);
    // Copies Count bytes from Source's position; Count 0 copies all of Source from its start.
    int64_t CopyFrom(TStream* Source, int64_t Count);

    // Form files through a stream (text format); see Filer.h.
    // ReadComponent: Instance nullptr creates the root from its class name (caller owns it).
    TComponent* ReadComponent(TComponent* Instance);
    void WriteComponent(TComponent* Instance);
    void WriteDescendent(TComponent* Instance, TComponent* Ancestor);
};

// An object that keeps its contents in a stream of bytes (a picture): a blob
// field assigned to one hands it its bytes (TBlobField::AssignTo).
class IStreamPersist {
public:
    virtual ~IStreamPersist() = default;
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
};

class TMemoryStream : public TStream {
    VCL_DECLARE_CLASS(TMemoryStream, TStream)
public:
    TMemoryStream() = default;
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t NewSize) override;

    // Valid until the next write or resize.
    const uint8_t* GetMemory() const { return FData.data(); }
    void Clear();
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

private:
    std::vector<uint8_t> FData;
    int64_t FPosition = 0;   // may lie beyond the end; a write there zero-fills the gap
};

// A memory stream over a string (the string is copied in; DataString copies out).
class TStringStream : public TMemoryStream {
    VCL_DECLARE_CLASS(TStringStream, TMemoryStream)
public:
    explicit TStringStream(const String& Data = String());
    String GetDataString() const;
};

// File open modes (fmCreate creates or truncates; the others open an existing file).
enum : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFF00,
};

class TFileStream : public TStream {
    VCL_DECLARE_CLASS(TFileStream, TStream)
public:
    // EFCreateError / EFOpenError naming the file and the system's reason.
    TFileStream(const String& FileName, uint16_t Mode);
    ~TFileStream() override;
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    const String& GetFileName() const { return FFileName; }

private:
    String FFileName;
    int FHandle = -1;   // POSIX file descriptor, owned
};

} // namespace vcl
