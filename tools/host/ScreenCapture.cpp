/*
 * Copies the pixels of a native window into a JUCE RGB image, with a separate implementation for
 * each platform. Windows copies that area of the screen through a memory bitmap, while Linux and
 * BSD ask the X server for the window's contents through functions found at run time. Both convert
 * pixel by pixel and release their system resources before returning. A null image tells the
 * caller that nothing was captured.
 */
#include "ScreenCapture.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Copies the window's area of the screen with GDI: the plug-in's child window draws straight to
// the screen, so only the screen itself has its pixels.
juce::Image captureWindowOnScreen (void* nativeWindowHandle)
{
    const auto window = static_cast<HWND> (nativeWindowHandle);
    RECT rect{};
    if (!GetWindowRect (window, &rect))
        return {};
    // The right and bottom edges are exclusive, so a window from 100 to 900 is 800 pixels wide.
    const auto width = (int)(rect.right - rect.left);
    const auto height = (int)(rect.bottom - rect.top);
    if (width < 1 || height < 1)
        return {};

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    juce::Image image;
    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);
    void* bits = nullptr;
    // The section's memory is directly readable through bits. At 32 bits per pixel, rows need no
    // padding, which the offset calculation below relies on.
    HBITMAP bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);

    if (bitmap != nullptr && bits != nullptr)
    {
        // The old bitmap is kept so that it can be selected back; a bitmap must not be deleted
        // while a device context still holds it.
        const auto previous = SelectObject (memory, bitmap);
        // The source position is in screen coordinates, so whatever covers the window is copied
        // too. CAPTUREBLT also includes layered windows.
        if (BitBlt (memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT))
        {
            // GDI may batch its drawing, so the copy has to be finished before the memory is read
            // directly.
            GdiFlush();
            image = juce::Image (juce::Image::RGB, width, height, false);
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint8*> (bits);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // Four bytes per pixel, in the order blue, green, red, unused. With a width of
                    // 800, the pixel at x 3, y 2 starts at byte (2 * 800 + 3) * 4 = 6412.
                    const auto* bgrx = source + ((size_t)y * (size_t)width + (size_t)x) * 4;
                    pixels.setPixelColour (x, y, juce::Colour (bgrx[2], bgrx[1], bgrx[0]));
                }
        }
        SelectObject (memory, previous);
    }

    // The bitmap goes first, then the context that was created, then the screen context, which is
    // released rather than deleted because it was borrowed.
    if (bitmap != nullptr)
        DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return image;
}

#elif JUCE_LINUX || JUCE_BSD
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace
{
// Xlib, loaded the way JUCE loads it (at run time), and never unloaded: Xlib keeps internal
// tables for the life of the process that only its own globals point to.
struct Xlib
{
    // Any failure leaves null pointers instead of reporting an error; isComplete must be checked
    // before a function is called.
    Xlib()
    {
        handle = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
        if (handle == nullptr)
            return;
        openDisplay = reinterpret_cast<decltype (openDisplay)> (dlsym (handle, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype (closeDisplay)> (dlsym (handle, "XCloseDisplay"));
        getGeometry = reinterpret_cast<decltype (getGeometry)> (dlsym (handle, "XGetGeometry"));
        getImage = reinterpret_cast<decltype (getImage)> (dlsym (handle, "XGetImage"));
    }

    bool isComplete() const
    {
        return openDisplay != nullptr && closeDisplay != nullptr && getGeometry != nullptr &&
               getImage != nullptr;
    }

    void* handle = nullptr;
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    Status (*getGeometry) (Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*,
                           unsigned int*, unsigned int*) = nullptr;
    XImage* (*getImage) (Display*, Drawable, int, int, unsigned int, unsigned int, unsigned long,
                         int) = nullptr;
};

// The bit position and width of a colour channel's mask.
struct Channel
{
    // Counts the zero bits below the mask and keeps the rest as the channel's largest value. A
    // mask of 0xF800 gives a shift of 11 and a maximum of 31.
    explicit Channel (unsigned long mask)
    {
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        maximum = mask;
    }

    juce::uint8 of (unsigned long pixel) const
    {
        // An empty mask would otherwise cause a division by zero below.
        if (maximum == 0)
            return 0;
        // Scales to 0..255, and adding half the maximum rounds to nearest. With a maximum of 31, a
        // value of 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
        return (juce::uint8) ((((pixel >> shift) & maximum) * 255 + maximum / 2) / maximum);
    }

    int shift = 0;
    unsigned long maximum = 0;
};
} // namespace

// Reads the window back with XGetImage on a connection of our own. On an X server without
// compositing (Xvfb) that includes the child windows, as they are on screen.
juce::Image captureWindowOnScreen (void* nativeWindowHandle)
{
    // Static, so the library is loaded on the first capture and reused by later ones.
    static const Xlib xlib;
    if (!xlib.isComplete())
        return {};

    // A null name selects the display from the DISPLAY environment variable.
    Display* display = xlib.openDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto window = (Window)(juce::pointer_sized_uint)nativeWindowHandle;
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    juce::Image image;

    // XGetGeometry returns zero on failure. Only the size is used afterwards; the other outputs
    // are there because the call requires them.
    if (xlib.getGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth) != 0 &&
        width > 0 && height > 0)
    {
        if (XImage* pixels = xlib.getImage (display, window, 0, 0, width, height, AllPlanes, ZPixmap))
        {
            // The channel layout is taken from the image's own masks, so the conversion does not
            // assume a fixed colour depth.
            const Channel red (pixels->red_mask), green (pixels->green_mask), blue (pixels->blue_mask);
            image = juce::Image (juce::Image::RGB, (int)width, (int)height, false);
            juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
            for (int row = 0; row < (int)height; ++row)
                for (int column = 0; column < (int)width; ++column)
                {
                    // XGetPixel and XDestroyImage are macros that call through pointers stored in
                    // the image, so neither needs a dlsym lookup.
                    const auto pixel = XGetPixel (pixels, column, row);
                    out.setPixelColour (column, row,
                                        juce::Colour (red.of (pixel), green.of (pixel), blue.of (pixel)));
                }
            XDestroyImage (pixels);
        }
    }

    xlib.closeDisplay (display);
    return image;
}

#else
// Other platforms have no capture and always return a null image.
juce::Image captureWindowOnScreen (void*)
{
    return {};
}
#endif
