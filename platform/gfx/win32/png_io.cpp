// PNG in and out through the Windows Imaging Component: the PNG decoder and
// encoder, frames converted to and from 8-bit RGBA. Files are written whole
// from memory, marked as sRGB.
#include "platform/gfx/win32/wide.h"

#include <wincodec.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/internal.h"

namespace velva::gfx {
namespace {

ComPtr<IWICImagingFactory> Factory() {
  ComPtr<IWICImagingFactory> factory;
  CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                   IID_PPV_ARGS(&factory));
  return factory;
}

// The first frame of the PNG in data, as 32-bit RGBA (straight alpha).
ComPtr<IWICBitmapSource> PngFrame(IWICImagingFactory* factory, const void* data, size_t size) {
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> rgba;
  if (size > 0xFFFFFFFFu || FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)),
                                          DWORD(size))) ||
      FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder)) ||
      FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand)) ||
      FAILED(decoder->GetFrame(0, &frame)) ||
      FAILED(factory->CreateFormatConverter(&rgba)) ||
      FAILED(rgba->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone,
                              nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return nullptr;
  return rgba;
}

// Our pixel words in the byte order WIC's PNG encoder takes: B, G, R(, A).
std::vector<BYTE> EncoderBytes(const Pixel* pixels, int width, int height, int stride,
                               bool withAlpha) {
  const int channels = withAlpha ? 4 : 3;
  std::vector<BYTE> out(size_t(width) * height * channels);
  BYTE* o = out.data();
  for (int y = 0; y < height; ++y) {
    const Pixel* row = pixels + size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      *o++ = BYTE(row[x] >> 16);
      *o++ = BYTE(row[x] >> 8);
      *o++ = BYTE(row[x]);
      if (withAlpha) *o++ = BYTE(row[x] >> 24);
    }
  }
  return out;
}

// The PNG of the frame, as WIC's encoder writes it into memory.
bool EncodePng(IWICImagingFactory* factory, std::vector<BYTE>& bytes, int width, int height,
               bool withAlpha, std::vector<BYTE>& png) {
  const UINT rowBytes = UINT(width) * (withAlpha ? 4 : 3);
  WICPixelFormatGUID format =
      withAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
  const WICPixelFormatGUID asked = format;
  ComPtr<IStream> memory;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  HGLOBAL global = nullptr;
  STATSTG stat{};
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &memory)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(memory.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)) ||
      FAILED(frame->Initialize(options.Get())) ||
      FAILED(frame->SetSize(UINT(width), UINT(height))) ||
      FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, asked) ||
      FAILED(frame->WritePixels(UINT(height), rowBytes, UINT(bytes.size()), bytes.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit()) ||
      FAILED(memory->Stat(&stat, STATFLAG_NONAME)) ||
      FAILED(GetHGlobalFromStream(memory.Get(), &global)))
    return false;
  const BYTE* data = static_cast<const BYTE*>(GlobalLock(global));
  if (!data) return false;
  png.assign(data, data + stat.cbSize.QuadPart);
  GlobalUnlock(global);
  return true;
}

// The pixels are sRGB: an sRGB chunk (perceptual intent) right after the
// header says so, as libpng's writer does on the other systems, so a viewer
// shows the same colours whichever system wrote the file.
void MarkSrgb(std::vector<BYTE>& png) {
  static const BYTE kSrgbChunk[] = {0, 0, 0, 1, 's', 'R', 'G', 'B', 0, 0xAE, 0xCE, 0x1C, 0xE9};
  const size_t afterHeader = 8 + 4 + 4 + 13 + 4;  // signature, IHDR length, type, data, CRC
  if (png.size() > afterHeader)
    png.insert(png.begin() + afterHeader, std::begin(kSrgbChunk), std::end(kSrgbChunk));
}

bool WriteWholeFile(const std::wstring& path, const std::vector<BYTE>& data) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, data.data(), DWORD(data.size()), &written, nullptr) &&
                  written == data.size();
  CloseHandle(file);
  if (!ok) DeleteFileW(path.c_str());  // no half-written picture stays behind
  return ok;
}

}  // namespace

Image* DecodePng(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  ComScope com;
  ComPtr<IWICImagingFactory> factory = Factory();
  if (!factory) return nullptr;
  ComPtr<IWICBitmapSource> frame = PngFrame(factory.Get(), data, size);
  UINT width = 0, height = 0;
  if (!frame || FAILED(frame->GetSize(&width, &height)) ||
      !ValidSize(int(std::min<UINT>(width, MAX_SIDE + 1)), int(std::min<UINT>(height, MAX_SIDE + 1))))
    return nullptr;
  Image* image = CreateImage(int(width), int(height));
  const UINT stride = width * 4;
  // Bytes R, G, B, A are our Pixel on little-endian.
  if (FAILED(frame->CopyPixels(nullptr, stride, stride * height,
                               reinterpret_cast<BYTE*>(image->pixels.data())))) {
    FreeImage(image);
    return nullptr;
  }
  return image;
}

bool WritePng(const std::string& path, const Pixel* pixels, int width, int height, int stride,
              bool withAlpha) {
  if (!pixels || !ValidSize(width, height) || stride < width) return false;
  ComScope com;
  ComPtr<IWICImagingFactory> factory = Factory();
  if (!factory) return false;
  std::vector<BYTE> bytes = EncoderBytes(pixels, width, height, stride, withAlpha);
  std::vector<BYTE> png;
  if (!EncodePng(factory.Get(), bytes, width, height, withAlpha, png)) return false;
  MarkSrgb(png);
  return WriteWholeFile(os::Wide(path), png);
}

}  // namespace velva::gfx
