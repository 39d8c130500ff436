// JPEG and GIF through the Windows Imaging Component: the decoder is chosen by
// the bytes' content, its first frame converted to 8-bit RGBA.
#include "platform/gfx/win32/wide.h"

#include <wincodec.h>

#include "platform/gfx/picture_file.h"

namespace velva::gfx {

namespace {

// The first frame of `bytes` as 32-bit RGBA (straight alpha), or null.
ComPtr<IWICBitmapSource> FirstFrame(IWICImagingFactory* factory, std::span<const uint8_t> bytes) {
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> rgba;
  if (bytes.empty() || bytes.size() > 0xFFFFFFFFu || FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&rgba)) ||
      FAILED(rgba->Initialize(frame.Get(), GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom)))
    return nullptr;
  return rgba;
}

}  // namespace

Image* DecodeSystemPicture(std::span<const uint8_t> bytes) {
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
    return nullptr;
  ComPtr<IWICBitmapSource> frame = FirstFrame(factory.Get(), bytes);
  UINT width = 0, height = 0;
  if (!frame || FAILED(frame->GetSize(&width, &height))) return nullptr;
  Image* image = CreateImage(int(width), int(height));  // null beyond the renderer's limits
  if (image == nullptr) return nullptr;
  const UINT stride = width * 4;
  if (FAILED(frame->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(ImagePixels(image))))) {
    FreeImage(image);
    return nullptr;
  }
  return image;
}

}  // namespace velva::gfx
