// A present of one rectangle of the window on SDL's OpenGL renderer in an X11 window: the
// renderer's drawing is sent and only that rectangle of the back buffer is copied to the
// window (GLX_MESA_copy_sub_buffer), where a whole present copies or swaps every pixel.
// Without a graphics card the renderer draws in software (Mesa's llvmpipe), at a cost of
// every pixel it draws: a page of a list in full screen is a tenth of the window, and
// drawing and copying only that takes about a tenth of the time.
// The window keeps what it showed outside the rectangle (the X server holds it; an expose
// asks for a whole picture again), and the back buffer outside it is never shown by this
// copy, so what a swap of the buffers left there does not matter.
#pragma once

struct SDL_Renderer;
struct SDL_Window;

namespace korv {

// The renderer is SDL's OpenGL one, with its context current.
bool draws_through_opengl(SDL_Renderer* renderer);

class RectPresent {
  public:
    // For a window drawn by SDL's OpenGL renderer (draws_through_opengl): ready when that
    // draws with GLX into an X11 window whose display offers the copy of a rectangle;
    // otherwise every present stays whole.
    void open(SDL_Window* window);
    void close();
    bool ready() const { return m_copy != nullptr; }
    // Sends what the renderer drew and copies the rectangle (in the window's pixels, from
    // its top left; the drawable is drawable_height pixels high) to the window. False, with
    // nothing copied, when it is not ready.
    bool present(SDL_Renderer* renderer, int x, int y, int w, int h, int drawable_height);

  private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w,
                                   int h);
    CopySubBuffer m_copy = nullptr;
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
};

}  // namespace korv
